// The variable sections of the data-base print (-p): the global variables,
// the pattern-specific values, and the variables of one file's scope.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "graph/file_table.h"
#include "vars/variables.h"

namespace vars {

namespace {

const char* origin_print_text(var_origin origin) {
  switch (origin) {
    case origin_default:
      return "default";
    case origin_environment:
      return "environment";
    case origin_file:
      return "makefile";
    case origin_env_override:
      return "environment under -e";
    case origin_command_line:
      return "command line";
    case origin_override:
      return "'override' directive";
    case origin_automatic:
      return "automatic";
  }
  std::abort();  // an origin outside the enumeration is an internal error
}

// True for empty text as well, so print_value tests for that first.
bool only_blanks(const char* text) {
  for (; *text; ++text) {
    if (*text != ' ' && *text != '\t') return false;
  }
  return true;
}

// The value as a makefile would write it: a simple value with every $ doubled.
void print_value(const var_record* var) {
  // Blanks after an assignment operator are skipped on reading, so a value of blanks alone would
  // be lost; the subst call changes nothing and keeps them.
  if (var->value[0] != '\0' && only_blanks(var->value)) {
    std::printf("$(subst ,,%s)", var->value);
    return;
  }
  // A recursive value is stored unexpanded, so its $ signs are live references and go out as they
  // are.
  if (var->recursive) {
    std::fputs(var->value, stdout);
    return;
  }
  // This text is already expanded: a value a$b is written a$$b, which expands back to a$b.
  for (const char* p = var->value; *p; ++p) {
    if (*p == '$') std::putchar('$');
    std::putchar(*p);
  }
}

void dump_var(const var_record* var, const char* prefix) {
  std::printf("# %s", origin_print_text(var->origin));
  if (var->is_private) std::fputs(" private", stdout);
  if (var->defined_at.file) std::printf(" (from '%s', line %lu)", var->defined_at.file, var->defined_at.line);
  std::putchar('\n');
  std::fputs(prefix, stdout);
  // A newline would end a plain assignment, so such a value needs the define form.
  if (var->recursive && std::strchr(var->value, '\n')) {
    std::printf("define %s\n%s\nendef\n", var->name, var->value);
    return;
  }
  // Simple wins over append: a non-recursive record shows := even when its append flag is set.
  const char* marker = !var->recursive ? ":" : var->append ? "+" : "";
  std::printf("%s %s= ", var->name, marker);
  print_value(var);
  std::putchar('\n');
}

void print_set_stats(const var_set* set) {
  std::fputs("# variable set hash-table stats:\n# ", stdout);
  core::ht_stats_line(&set->table, stdout);
  std::putchar('\n');
}

// The template with its operator shown: the reader sets only the flavor.
var_record printable_template(const var_record& templ) {
  var_record shown = templ;
  // An append template must count as recursive to reach the + marker in dump_var; as a simple one
  // it would print as :=.
  shown.recursive = templ.recursive || templ.flavor != flavor_simple;
  shown.append = templ.append || templ.flavor == flavor_append;
  return shown;
}

struct file_print {
  const char* prefix;
  bool automatic;  // print the automatic variables, else all the others
};

void print_file_var(void* item, void* arg) {
  const var_record* var = static_cast<const var_record*>(item);
  const file_print* how = static_cast<const file_print*>(arg);
  // Comparing the two truth values selects automatic variables when the flag is set and the others
  // when it is not, so print_file_auto_vars and print_target_vars never print the same record.
  if ((var->origin == origin_automatic) == how->automatic) dump_var(var, how->prefix);
}

}  // namespace

void dump_variables() {
  std::fputs("\n# Variables\n\n", stdout);
  core::ht_visit(&global_set.table, [](void* item) { dump_var(static_cast<const var_record*>(item), ""); });
  print_set_stats(&global_set);
  std::fputs("\n# Pattern-specific Variable Values\n", stdout);
  unsigned count = 0;
  for (const pattern_assignment* entry = pattern_assignments; entry; entry = entry->next) {
    std::printf("\n%s :\n", entry->pattern);
    var_record shown = printable_template(entry->template_var);
    dump_var(&shown, "# ");
    ++count;
  }
  if (count) {
    std::printf("\n# %u pattern-specific variable values", count);
  } else {
    std::fputs("\n# No pattern-specific variable values.\n", stdout);
  }
}

// Only the file's own set is visited, not the links after it, so inherited values do not appear. A
// file without a scope prints nothing, not even statistics.
void print_file_auto_vars(graph::file_node* file) {
  if (!file->vars) return;
  file_print how{"# ", true};
  core::ht_visit_with(&file->vars->set->table, print_file_var, &how);
  print_set_stats(file->vars->set);
}

void print_target_vars(graph::file_node* file) {
  if (!file->vars) return;
  size_t length = std::strlen(file->name);
  // The three extra bytes hold the colon, the space and the terminator, which the second copy
  // brings along: "all" takes 6 bytes and becomes "all: ".
  char* prefix = static_cast<char*>(core::alloc_or_die(length + 3));
  std::memcpy(prefix, file->name, length);
  std::memcpy(prefix + length, ": ", 3);
  file_print how{prefix, false};
  core::ht_visit_with(&file->vars->set->table, print_file_var, &how);
  // `how` only borrows the prefix, so it must outlive the visit.
  std::free(prefix);
}

}  // namespace vars
