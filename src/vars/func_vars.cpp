// origin, flavor, value and eval: questions about variables and the
// evaluation of text as makefile lines.
#include "vars/functions_internal.h"

#include <cstring>

#include "read/eval_text.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace vars {

namespace {

char* append_text(char* output, const char* text) { return buffer_append(output, text, std::strlen(text)); }

var_record* named_var(const char* name) { return lookup_var(name, std::strlen(name)); }

}  // namespace

char* func_origin(char* output, char** args, const char*) {
  static const char* const origin_names[] = {
      "default", "environment", "file", "environment override", "command line", "override", "automatic",
  };
  const var_record* var = named_var(args[0]);
  // Imported before -e was decoded, an environment variable may still carry
  // its plain origin: report it as -e makes it count.
  return append_text(output, var ? origin_names[effective_origin(var->origin)] : "undefined");
}

char* func_flavor(char* output, char** args, const char*) {
  const var_record* var = named_var(args[0]);
  return append_text(output, !var ? "undefined" : var->recursive ? "recursive" : "simple");
}

char* func_value(char* output, char** args, const char*) {
  const var_record* var = named_var(args[0]);
  return var ? append_text(output, var->value) : output;
}

char* func_eval(char* output, char** args, const char*) {
  // The evaluated lines expand text of their own; the caller's partial
  // output stays untouched in the saved buffer, where `output` points.
  char* saved;
  size_t saved_size;
  save_output_buffer(&saved, &saved_size);
  reader::eval_text(args[0], reading_location);
  restore_output_buffer(saved, saved_size);
  return output;
}

}  // namespace vars
