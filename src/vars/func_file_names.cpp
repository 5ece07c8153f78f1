// dir, notdir, suffix, basename, addprefix, addsuffix and join.  Separators
// and drive prefixes ("C:") are the system's: on POSIX '/' only, no drives.
#include "vars/functions_internal.h"

#include <cstring>

#include "core/text.h"
#include "platform/drive_letters.h"
#include "platform/paths.h"
#include "vars/expand.h"

namespace vars {

namespace {

// The last separator in [word, word + length), or null.
const char* last_separator(const char* word, size_t length) {
  for (const char* at = word + length; at > word; --at) {
    if (platform::is_dir_separator(at[-1])) return at - 1;
  }
  return nullptr;
}

// 2 when the word starts with a drive such as "C:", else 0.
size_t drive_length(const char* word, size_t length) {
  return platform::has_drive_letters() && length >= 2 && word[1] == ':' ? 2 : 0;
}

// The position of the last '.' after the last separator, or null.
const char* suffix_dot(const char* word, size_t length) {
  for (const char* at = word + length; at > word; --at) {
    if (at[-1] == '.') return at - 1;
    if (platform::is_dir_separator(at[-1])) return nullptr;
  }
  return nullptr;
}

char* separate(char* output, bool* any) {
  if (*any) output = buffer_append(output, " ", 1);
  *any = true;
  return output;
}

}  // namespace

char* func_dir_basename(char* output, char** args, const char* name) {
  bool is_basename = name[0] == 'b';
  bool any = false;
  const char* cursor = args[0];
  size_t length;
  while (const char* word = core::next_word(&cursor, &length)) {
    output = separate(output, &any);
    if (is_basename) {
      const char* dot = suffix_dot(word, length);
      output = buffer_append(output, word, dot ? static_cast<size_t>(dot - word) : length);
    } else if (const char* slash = last_separator(word, length)) {
      output = buffer_append(output, word, static_cast<size_t>(slash - word) + 1);
    } else if (size_t drive = drive_length(word, length)) {
      output = buffer_append(output, word, drive);
    } else {
      output = buffer_append(output, "./", 2);
    }
  }
  return output;
}

char* func_notdir_suffix(char* output, char** args, const char* name) {
  bool is_suffix = name[0] == 's';
  bool any = false;
  const char* cursor = args[0];
  size_t length;
  while (const char* word = core::next_word(&cursor, &length)) {
    if (is_suffix) {
      // Only the words that have a suffix give an item.
      if (const char* dot = suffix_dot(word, length)) {
        output = separate(output, &any);
        output = buffer_append(output, dot, static_cast<size_t>(word + length - dot));
      }
      continue;
    }
    // A word ending in a separator still gives an (empty) item.
    output = separate(output, &any);
    const char* slash = last_separator(word, length);
    const char* start = slash ? slash + 1 : word + drive_length(word, length);
    output = buffer_append(output, start, static_cast<size_t>(word + length - start));
  }
  return output;
}

char* func_add_affix(char* output, char** args, const char* name) {
  bool is_prefix = name[3] == 'p';
  const char* affix = args[0];
  size_t affix_length = std::strlen(affix);
  bool any = false;
  const char* cursor = args[1];
  size_t length;
  while (const char* word = core::next_word(&cursor, &length)) {
    output = separate(output, &any);
    if (is_prefix) output = buffer_append(output, affix, affix_length);
    output = buffer_append(output, word, length);
    if (!is_prefix) output = buffer_append(output, affix, affix_length);
  }
  return output;
}

char* func_join(char* output, char** args, const char*) {
  const char* first_cursor = args[0];
  const char* second_cursor = args[1];
  bool any = false;
  for (;;) {
    size_t first_length = 0;
    size_t second_length = 0;
    const char* first = core::next_word(&first_cursor, &first_length);
    const char* second = core::next_word(&second_cursor, &second_length);
    if (!first && !second) return output;
    output = separate(output, &any);
    if (first) output = buffer_append(output, first, first_length);
    if (second) output = buffer_append(output, second, second_length);
  }
}

}  // namespace vars
