// Recognising an assignment in a line of text: the name, the operator and
// where the value starts, before anything is expanded.
#include <cstdlib>
#include <cstring>

#include "core/char_class.h"
#include "core/text.h"
#include "run/messages.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace vars {

namespace {

// The operator at `p` and the position after it, or flavor_none.
var_flavor operator_at(const char* p, const char** after) {
  if (p[0] == '=') {
    *after = p + 1;
    return flavor_recursive;
  }
  if (p[1] == '=') {
    *after = p + 2;
    switch (p[0]) {
      case ':':
        return flavor_simple;
      case '+':
        return flavor_append;
      case '?':
        return flavor_conditional;
      case '!':
        return flavor_shell;
      default:
        return flavor_none;
    }
  }
  if (p[0] == ':' && p[1] == ':' && p[2] == '=') {
    *after = p + 3;
    return flavor_simple;
  }
  return flavor_none;
}

}  // namespace

const char* scan_assignment(const char* text, var_record* templ) {
  const char* name = core::skip_blanks(text);
  const char* p = name;
  const char* name_end = nullptr;  // start of the blank run before the operator
  bool blank_seen = false;
  for (;;) {
    char c = *p;
    if (c == '\0' || c == '#') return nullptr;
    if (c == '$') {
      p = core::reference_end(p);
      if (!p) return nullptr;
      name_end = nullptr;
      continue;
    }
    if (core::is_blank(c)) {
      name_end = p;
      blank_seen = true;
      p = core::skip_blanks(p);
      if (*p == '\0') return nullptr;
      continue;
    }
    const char* after = nullptr;
    var_flavor flavor = operator_at(p, &after);
    if (flavor != flavor_none) {
      if (!name_end) name_end = p;
      templ->name = const_cast<char*>(name);
      templ->name_length = static_cast<size_t>(name_end - name);
      templ->value = const_cast<char*>(core::skip_blanks(after));
      templ->flavor = flavor;
      return after;
    }
    // a*=b names a*, but "a b=c" and "a : = b" are no assignments.
    if (blank_seen || c == ':') return nullptr;
    ++p;
  }
}

var_record* read_assignment(var_record* templ, const char* text) {
  if (!scan_assignment(text, templ)) return nullptr;
  char* name = expand_range(templ->name, templ->name + templ->name_length);
  if (name[0] == '\0') {
    std::free(name);
    run::msg_fatal(&templ->defined_at, "empty variable name");
  }
  templ->name = name;
  templ->name_length = std::strlen(name);
  return templ;
}

var_record* try_assignment(const run::source_loc* loc, const char* text, var_origin origin, bool target_scope) {
  var_record templ;
  if (loc) templ.defined_at = *loc;
  if (!read_assignment(&templ, text)) return nullptr;
  var_record* var = assign_var(loc, templ.name, templ.value, origin, templ.flavor, target_scope);
  std::free(templ.name);
  return var;
}

}  // namespace vars
