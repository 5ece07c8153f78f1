// $( and ${ references: function calls, computed names, substitution
// references ($(v:a=b), $(v:%.c=%.o)) and plain variable references.
#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "core/percent.h"
#include "run/interrupt.h"
#include "run/messages.h"
#include "vars/expand_frame_internal.h"
#include "vars/function_call_internal.h"
#include "vars/subst_words_internal.h"
#include "vars/variables.h"

namespace vars {

namespace {

// $(NAME:PATTERN=REPLACEMENT) with the colon at name[colon] and the first
// equals sign after it at name[equals].
char* append_substitution(char* output, const char* name, size_t length, size_t colon, size_t equals) {
  var_record* var = lookup_var(name, colon);
  if (!var) {
    warn_undefined(name, colon);
    return output;
  }
  if (var->value[0] == '\0') return output;

  // Both texts get a leading % so that a pattern without one of its own
  // acts as a suffix rule (.c=.o is %.c=%.o).  They are copied before the
  // value is expanded, which may pin (move) the text the name lies in.
  size_t pattern_length = equals - colon - 1;
  size_t replacement_length = length - equals - 1;
  char* texts = static_cast<char*>(core::alloc_or_die(pattern_length + replacement_length + 4));
  char* pattern = texts;
  char* replacement = texts + pattern_length + 2;
  pattern[0] = '%';
  std::memcpy(pattern + 1, name + colon + 1, pattern_length);
  pattern[pattern_length + 1] = '\0';
  replacement[0] = '%';
  std::memcpy(replacement + 1, name + equals + 1, replacement_length);
  replacement[replacement_length + 1] = '\0';

  char* pattern_percent = pattern;
  char* replacement_percent = replacement;
  if (char* own = core::percent_position(pattern + 1)) {
    pattern_percent = own;
    ++pattern;
    ++replacement;
    replacement_percent = core::percent_position(replacement);
  }

  char* expanded = var->recursive ? expand_recursive_var(var, nullptr) : nullptr;
  output = subst_words(output, expanded ? expanded : var->value, pattern, pattern_percent, replacement,
                       replacement_percent);
  std::free(expanded);
  std::free(texts);
  return output;
}

// Looks the name up as a substitution reference or a plain variable.
char* append_named_value(char* output, const char* name, size_t length) {
  const void* colon = std::memchr(name, ':', length);
  if (colon) {
    size_t colon_at = static_cast<size_t>(static_cast<const char*>(colon) - name);
    const void* equals = std::memchr(name + colon_at + 1, '=', length - colon_at - 1);
    if (equals) {
      size_t equals_at = static_cast<size_t>(static_cast<const char*>(equals) - name);
      return append_substitution(output, name, length, colon_at, equals_at);
    }
  }
  return append_var_value(output, name, length);
}

}  // namespace

char* expand_reference(char* output, scan_frame* frame, size_t* at, bool* stop) {
  run::safe_point();
  size_t opener = *at;
  const char* scan = frame->text + opener;
  if (handle_function_call(&output, &scan)) {
    *at = static_cast<size_t>(scan - frame->text);
    return output;
  }

  const char* base = frame->text;
  char open = base[opener];
  char close = open == '(' ? ')' : '}';
  size_t end = frame->length;
  const void* found = std::memchr(base + opener + 1, close, end - opener - 1);
  if (!found) run::msg_fatal(current_expansion_location(), "unterminated variable reference");
  size_t first_close = static_cast<size_t>(static_cast<const char*>(found) - base);
  size_t name_start = opener + 1;

  if (!std::memchr(base + name_start, '$', first_close - name_start)) {
    *at = first_close;
    return append_named_value(output, base + name_start, first_close - name_start);
  }

  // A reference inside the name: find the closer that matches, counting
  // only this kind of bracket.
  size_t matching = name_start;
  int depth = 0;
  for (; matching < end && base[matching] != '\0'; ++matching) {
    if (base[matching] == open) {
      ++depth;
    } else if (base[matching] == close && --depth < 0) {
      break;
    }
  }
  if (matching >= end || base[matching] == '\0') {
    // Unbalanced, as in $($(a): the raw text up to the first closer names
    // the variable, and nothing after it is scanned.
    *stop = true;
    *at = end;
    return append_named_value(output, base + name_start, first_close - name_start);
  }

  char* name = expand_range(base + name_start, base + matching);
  *at = matching;
  output = append_named_value(output, name, std::strlen(name));
  std::free(name);
  return output;
}

}  // namespace vars
