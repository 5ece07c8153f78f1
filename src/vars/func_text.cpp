// subst, patsubst, strip and findstring.
#include "vars/functions_internal.h"

#include <cstring>
#include <string_view>

#include "core/char_class.h"
#include "core/percent.h"
#include "vars/expand.h"
#include "vars/subst_words_internal.h"

namespace vars {

char* func_subst(char* output, char** args, const char*) {
  std::string_view from(args[0]);
  std::string_view to(args[1]);
  std::string_view text(args[2]);
  // An empty `from` must not reach the loop below: find would match it at `copied` each time,
  // `copied` would never advance and the loop would not end.
  if (from.empty()) {
    // The empty text "occurs" once, at the end.
    output = buffer_append(output, text.data(), text.size());
    return buffer_append(output, to.data(), to.size());
  }
  size_t copied = 0;
  // Each search resumes after the last match in the original text, so matches never overlap and
  // inserted text is not searched again: aa to b in aaaaa gives bba, the odd a coming from the
  // final append.
  for (size_t found = text.find(from); found != std::string_view::npos; found = text.find(from, copied)) {
    output = buffer_append(output, text.data() + copied, found - copied);
    output = buffer_append(output, to.data(), to.size());
    copied = found + from.size();
  }
  return buffer_append(output, text.data() + copied, text.size() - copied);
}

char* func_patsubst(char* output, char** args, const char*) {
  // Both searches also remove the backslashes that quote a %.
  char* pattern_percent = core::percent_position(args[0]);
  char* replacement_percent = core::percent_position(args[1]);
  // Runs after both searches because they edit the very arguments passed on here.
  return subst_words(output, args[2], args[0], pattern_percent, args[1], replacement_percent);
}

char* func_strip(char* output, char** args, const char*) {
  const char* at = args[0];
  bool separate = false;
  for (;;) {
    while (core::is_space(*at)) ++at;
    if (*at == '\0') return output;
    const char* word = at;
    while (*at != '\0' && !core::is_space(*at)) ++at;
    // The space goes before each word but the first, so white space at the end of the text leaves
    // no trace.
    if (separate) output = buffer_append(output, " ", 1);
    separate = true;
    output = buffer_append(output, word, static_cast<size_t>(at - word));
  }
}

char* func_findstring(char* output, char** args, const char*) {
  // An empty `find` matches at once and appends zero bytes.
  if (std::strstr(args[1], args[0]) == nullptr) return output;
  return buffer_append(output, args[0], std::strlen(args[0]));
}

}  // namespace vars
