// The option scanner.  Non-options are returned in place (never permuted), so
// goals and assignments keep their command-line order.
#include "driver/option_parser.h"

#include <cstdio>
#include <cstring>

namespace driver {

namespace {

// The long option matching name[0..length): an exact name wins; otherwise a
// unique prefix, where several prefixes that behave the same count as one.
// *ambiguous is set when prefixes of different options match.
const long_option* find_long(const long_option* table, const char* name, size_t length, bool* ambiguous) {
  const long_option* first_prefix = nullptr;
  *ambiguous = false;
  // The walk goes on after an ambiguity because a later row may still match exactly and settle it.
  for (const long_option* entry = table; entry->name != nullptr; ++entry) {
    // The comparison stops at the given length, so "jobs=4" with length 4 is matched as "jobs".
    // Rows with an empty name are skipped; otherwise "--=x", whose length is 0, would match one of
    // them exactly.
    if (entry->name[0] == '\0' || std::strncmp(entry->name, name, length) != 0) continue;
    if (entry->name[length] == '\0') {
      *ambiguous = false;
      return entry;
    }
    if (first_prefix == nullptr) {
      first_prefix = entry;
    } else if (first_prefix->code != entry->code || first_prefix->has_arg != entry->has_arg) {
      *ambiguous = true;
    }
  }
  return *ambiguous ? nullptr : first_prefix;
}

// `start` must point into argv[index], as the offset is their difference: 7 for the "x" of
// "--file=x", 2 for "-fx", 0 for an argument in its own word.
void take_argument(option_scan* scan, const char* const* argv, int index, const char* start) {
  scan->argument = start;
  scan->argument_index = index;
  scan->argument_offset = static_cast<size_t>(start - argv[index]);
}

int scan_long(option_scan* scan, int argc, const char* const* argv, const long_option* long_options,
              const char* program) {
  // The word is consumed before it is checked, so a call after scan_error goes on with the next
  // word instead of failing on this one again.
  const int index = scan->next_index++;
  const char* whole = argv[index];
  const char* name = whole + 2;
  const char* equals = std::strchr(name, '=');
  const size_t length = equals ? static_cast<size_t>(equals - name) : std::strlen(name);
  bool ambiguous = false;
  const long_option* found = find_long(long_options, name, length, &ambiguous);
  if (found == nullptr) {
    if (!scan->print_errors) return scan_error;
    if (ambiguous) {
      std::fprintf(stderr, "%s: option '%s' is ambiguous\n", program, whole);
    } else {
      std::fprintf(stderr, "%s: unrecognized option '--%s'\n", program, name);
    }
    return scan_error;
  }
  scan->long_form = true;
  // "--name=" yields an empty argument, not a null one. An optional argument is taken only in this
  // form; without "=" it stays null and the next word is scanned by itself.
  if (equals != nullptr) {
    if (found->has_arg == arg_none) {
      if (scan->print_errors) {
        std::fprintf(stderr, "%s: option '--%s' doesn't allow an argument\n", program, found->name);
      }
      return scan_error;
    }
    take_argument(scan, argv, index, equals + 1);
  } else if (found->has_arg == arg_required) {
    if (scan->next_index >= argc) {
      if (scan->print_errors) std::fprintf(stderr, "%s: option '%s' requires an argument\n", program, whole);
      return scan_error;
    }
    take_argument(scan, argv, scan->next_index, argv[scan->next_index]);
    ++scan->next_index;
  }
  return found->code;
}

// One letter of the group at scan->group_cursor, which lies in argv[next_index - 1].
int scan_short(option_scan* scan, int argc, const char* const* argv, const char* short_options,
               const char* program) {
  const int index = scan->next_index - 1;
  const char letter = *scan->group_cursor++;
  // The leading "-" of the short-option text is a mode, not a letter; ":" never is.
  const char* spec = (letter == '-' || letter == ':') ? nullptr : std::strchr(short_options + 1, letter);
  // The cursor has already passed the letter, so after an error the next call resumes with the
  // rest of the group.
  if (spec == nullptr) {
    if (scan->print_errors) std::fprintf(stderr, "%s: invalid option -- %c\n", program, letter);
    return scan_error;
  }
  // A letter without an argument leaves the cursor in place: "-ks" returns 'k', then 's' on the
  // next call.
  if (spec[1] != ':') return static_cast<unsigned char>(letter);
  const char* rest = scan->group_cursor;
  scan->group_cursor = nullptr;
  // The rest of the word is the argument, as in "-j4". If nothing is left, one colon takes the
  // next word, while two leave the argument null, so the "4" of "-j 4" comes back as a non-option.
  if (*rest != '\0') {
    take_argument(scan, argv, index, rest);
  } else if (spec[2] != ':') {
    if (scan->next_index >= argc) {
      if (scan->print_errors) std::fprintf(stderr, "%s: option requires an argument -- %c\n", program, letter);
      return scan_error;
    }
    take_argument(scan, argv, scan->next_index, argv[scan->next_index]);
    ++scan->next_index;
  }
  return static_cast<unsigned char>(letter);
}

}  // namespace

int next_option(option_scan* scan, int argc, const char* const* argv, const char* short_options,
                const long_option* long_options, const char* program) {
  scan->argument = nullptr;
  scan->long_form = false;
  // A zero next_index marks a fresh scan; it starts at 1, so argv[0] is not read and may be null.
  if (scan->next_index == 0) {
    scan->next_index = 1;
    scan->group_cursor = nullptr;
  }
  if (scan->group_cursor != nullptr && *scan->group_cursor != '\0') {
    return scan_short(scan, argc, argv, short_options, program);
  }
  scan->group_cursor = nullptr;
  if (scan->next_index >= argc) return scan_end;
  const char* text = argv[scan->next_index];
  // An empty word and a lone "-" count as non-options.
  if (text[0] != '-' || text[1] == '\0') {
    take_argument(scan, argv, scan->next_index, text);
    ++scan->next_index;
    return scan_argument;
  }
  if (text[1] == '-') {
    if (text[2] == '\0') {
      // Stepping over "--" leaves next_index at the first word after it.
      ++scan->next_index;
      return scan_end;
    }
    return scan_long(scan, argc, argv, long_options, program);
  }
  scan->group_cursor = text + 1;
  // Must precede scan_short, which finds the group's word at next_index - 1 and a separate
  // argument at next_index.
  ++scan->next_index;
  return scan_short(scan, argc, argv, short_options, program);
}

}  // namespace driver
