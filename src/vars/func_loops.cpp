// foreach and call.  Both push a scope (so their variables hide, and never
// replace, variables of the same names outside) and pop it when done.
#include "vars/functions_internal.h"

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "core/char_class.h"
#include "core/text.h"
#include "vars/expand.h"
#include "vars/expand_frame_internal.h"
#include "vars/function_call_internal.h"
#include "vars/variables.h"

namespace vars {

unsigned call_arg_high = 0;

namespace {

// Defines the variable named by the decimal `number` in `set` as a simple,
// automatic variable.
void define_numbered(unsigned number, const char* value, var_set* set) {
  char digits[16];
  char* end = std::to_chars(digits, digits + sizeof digits, number).ptr;
  define_var(digits, static_cast<size_t>(end - digits), value, origin_automatic, false, set, nullptr);
}

}  // namespace

char* func_foreach(char* output, char** args, const char*) {
  char* name = expand_alloc(args[0], nullptr);
  char* list = expand_alloc(args[1], nullptr);
  const char* body = args[2];

  chain_link* scope = push_scope();
  var_record* var = define_var(name, std::strlen(name), "", origin_automatic, false, scope->set, nullptr);
  bool any = false;
  const char* cursor = list;
  size_t length;
  while (const char* word = core::next_word(&cursor, &length)) {
    char* value = core::strndup_or_die(word, length);
    // The old value may still be scanned by an expansion under way.
    pin_scanned_texts();
    std::free(var->value);
    replace_value(var, value);
    char* result = expand_alloc(body, nullptr);
    output = buffer_append(output, result, std::strlen(result));
    output = buffer_append(output, " ", 1);
    std::free(result);
    any = true;
  }
  pop_scope();
  std::free(list);
  std::free(name);
  // Every result was followed by a space; the last one goes.
  return any ? output - 1 : output;
}

char* func_call(char* output, char** args, const char*) {
  const char* start = args[0];
  while (core::is_space(*start)) ++start;
  size_t length = std::strlen(start);
  while (length > 0 && core::is_space(start[length - 1])) --length;
  if (length == 0) return output;
  std::string name(start, length);

  unsigned count = 0;
  while (args[count + 1]) ++count;
  if (const function_entry* entry = lookup_builtin(name.c_str())) {
    return run_function(output, count, args + 1, entry);
  }

  var_record* var = lookup_var(name.data(), length);
  if (!var) {
    warn_undefined(name.data(), length);
    return output;
  }
  if (var->value[0] == '\0') return output;

  chain_link* scope = push_scope();
  define_numbered(0, name.c_str(), scope->set);
  for (unsigned i = 1; i <= count; ++i) define_numbered(i, args[i], scope->set);
  // Numbers an outer call defined beyond ours read as empty here.
  for (unsigned i = count + 1; i < call_arg_high; ++i) define_numbered(i, "", scope->set);
  unsigned saved_high = call_arg_high;
  if (count + 1 > call_arg_high) call_arg_high = count + 1;
  var->reentry_allowance = reentry_allowance_max;

  std::string reference = "$(" + name + ")";
  char* result = expand_into(output, reference.c_str(), static_cast<long>(reference.size()));
  output = result + std::strlen(result);

  call_arg_high = saved_high;
  var->reentry_allowance = 0;
  pop_scope();
  return output;
}

}  // namespace vars
