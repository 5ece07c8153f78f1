// $(fn args) and ${fn args}: finding the call's end, splitting and expanding
// its arguments, checking their count and running the function's body.
#include "vars/function_call_internal.h"

#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "core/char_class.h"
#include "run/fs_changes.h"
#include "run/messages.h"
#include "vars/expand.h"
#include "vars/expand_frame_internal.h"
#include "vars/variables.h"

namespace vars {

namespace {

// Arguments a call holds without a heap block for their bookkeeping.
constexpr unsigned inline_args = 8;

// Where an argument lies, as offsets from the scanned text's start: the
// text may be pinned (copied) while earlier arguments are expanded.
struct arg_span {
  size_t start;
  size_t end;
};

// The scanned text that holds `at`: the innermost expansion's when `at` is
// inside it, else the NUL-terminated text from `at` on.
void find_scanned_text(const char* at, const char** base, size_t* length, scan_frame** frame) {
  scan_frame* inner = innermost_frame;
  if (inner && at >= inner->text && at < inner->text + inner->length) {
    *base = inner->text;
    *length = inner->length;
    *frame = inner;
    return;
  }
  *base = at;
  *length = std::strlen(at);
  *frame = nullptr;
}

// Splits [start, close) into arguments; the argument numbered max_args (when
// there is a limit) keeps the rest, commas included.  Returns the count.
unsigned split_args(const char* base, size_t start, size_t close, char open, char closer, unsigned max_args,
                    arg_span* spans) {
  unsigned count = 0;
  size_t arg_start = start;
  int depth = 0;
  for (size_t at = start; at < close; ++at) {
    char c = base[at];
    if (c == open) {
      ++depth;
    } else if (c == closer) {
      --depth;
    } else if (c == ',' && depth == 0 && (max_args == 0 || count + 1 < max_args)) {
      spans[count++] = {arg_start, at};
      arg_start = at + 1;
    }
  }
  spans[count++] = {arg_start, close};
  return count;
}

// The simple variable whose value the argument [start, end) names as a
// whole, as in $(lastword $(MAKEFILE_LIST)): exactly what expanding the
// argument gives, without copying a list that may be long and asked for
// again and again.  Null for anything else (more text, a computed name, a
// substitution reference, a recursive, target-appended or undefined
// variable), which is expanded as usual.
var_record* whole_simple_reference(const char* start, const char* end) {
  size_t length = static_cast<size_t>(end - start);
  if (length < 4 || start[0] != '$') return nullptr;
  char closer = start[1] == '(' ? ')' : start[1] == '{' ? '}' : '\0';
  if (closer == '\0' || end[-1] != closer) return nullptr;
  const char* name = start + 2;
  size_t name_length = length - 3;
  for (size_t i = 0; i < name_length; ++i) {
    char c = name[i];
    if (c == '$' || c == ':' || c == closer || core::is_space(c)) return nullptr;
  }
  var_record* var = lookup_var(name, name_length);
  if (!var || var->recursive || var->append) return nullptr;
  return var;
}

// The argument the running word function reads in place, and its length.
const char* borrowed_arg = nullptr;
size_t borrowed_length = 0;

}  // namespace

bool handle_function_call(char** output, const char** scan) {
  const char* opener = *scan;
  const char* base;
  size_t length;
  scan_frame* frame;
  find_scanned_text(opener, &base, &length, &frame);
  const char* end = base + length;
  const function_entry* entry = lookup_function_in(opener + 1, end);
  if (!entry) return false;

  char open = *opener;
  char closer = open == '(' ? ')' : '}';
  size_t start = static_cast<size_t>(opener - base) + 1 + entry->name_length;
  while (start < length && (base[start] == ' ' || base[start] == '\t')) ++start;

  // The matching closer, counting only this kind of bracket; commas on the
  // way bound the number of arguments.
  size_t close = start;
  size_t commas = 0;
  int depth = 0;
  for (; close < length && base[close] != '\0'; ++close) {
    char c = base[close];
    if (c == open) {
      ++depth;
    } else if (c == closer && --depth < 0) {
      break;
    } else if (c == ',') {
      ++commas;
    }
  }
  if (close >= length || base[close] == '\0') {
    run::msg_fatal(current_expansion_location(), "unterminated call to function '%s': missing '%c'",
                   entry->name, closer);
  }

  // Nearly every call has a few arguments: their spans and pointers live on
  // the stack, and only a call with many commas takes them from the heap.
  arg_span inline_spans[inline_args];
  char* inline_pointers[inline_args + 1];
  arg_span* spans = commas < inline_args
                        ? inline_spans
                        : static_cast<arg_span*>(core::alloc_or_die((commas + 1) * sizeof(arg_span)));
  unsigned count = split_args(base, start, close, open, closer, entry->max_args, spans);
  char** args = count <= inline_args ? inline_pointers
                                     : static_cast<char**>(core::alloc_or_die((count + 1) * sizeof(char*)));
  char* raw = nullptr;
  // Only the last argument may be borrowed: nothing is expanded after it, so
  // no eval can replace the variable's value while the body reads it.
  char* borrowed = nullptr;
  size_t borrowed_size = 0;
  if (entry->expand_args) {
    for (unsigned i = 0; i < count; ++i) {
      // Expanding an argument may pin the scanned text: re-read its start.
      const char* text = frame ? frame->text : base;
      if (i + 1 == count && entry->reads_last_arg_in_place) {
        if (var_record* var = whole_simple_reference(text + spans[i].start, text + spans[i].end)) {
          borrowed = var->value;
          borrowed_size = value_length(var);
        }
      }
      args[i] = borrowed ? borrowed : expand_range(text + spans[i].start, text + spans[i].end);
    }
  } else {
    // One copy of the whole argument text, cut in place.
    raw = core::strndup_or_die(base + start, close - start);
    for (unsigned i = 0; i < count; ++i) {
      args[i] = raw + (spans[i].start - start);
      args[i][spans[i].end - spans[i].start] = '\0';
    }
  }
  args[count] = nullptr;

  const char* outer_arg = borrowed_arg;
  const size_t outer_length = borrowed_length;
  borrowed_arg = borrowed;
  borrowed_length = borrowed_size;
  *output = run_function(*output, count, args, entry);
  borrowed_arg = outer_arg;
  borrowed_length = outer_length;

  if (raw) {
    std::free(raw);
  } else {
    for (unsigned i = 0; i < count; ++i) {
      if (args[i] != borrowed) std::free(args[i]);
    }
  }
  if (args != inline_pointers) std::free(args);
  if (spans != inline_spans) std::free(spans);
  *scan = (frame ? frame->text : base) + close;
  return true;
}

size_t arg_length(const char* arg) { return arg == borrowed_arg ? borrowed_length : std::strlen(arg); }

char* run_function(char* output, unsigned count, char** args, const function_entry* entry) {
  if (count < entry->min_args) {
    run::msg_fatal(current_expansion_location(), "insufficient number of arguments (%d) to function '%s'",
                   static_cast<int>(count), entry->name);
  }
  if (count == 0 && !entry->owned_result) return output;
  if (!entry->handler.builtin && !entry->handler.loaded) {
    run::msg_fatal(current_expansion_location(), "unimplemented on this platform: function '%s'", entry->name);
  }
  if (entry->handler.builtin) return entry->handler.builtin(output, args, entry->name);

  char* result = entry->handler.loaded(entry->name, count, args);
  run::note_fs_change();  // foreign code may have made or removed files
  if (!result) return output;
  output = buffer_append(output, result, std::strlen(result));
  std::free(result);
  return output;
}

}  // namespace vars
