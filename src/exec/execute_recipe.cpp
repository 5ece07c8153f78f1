// Handing a file's recipe to the job machinery.  A recipe of nothing but
// blanks and the flag characters "@" and "-" has no command: the file is
// finished at once, without a job ("+" still counts as a command).
#include "exec/execute_recipe.h"

#include "graph/automatic_vars.h"
#include "exec/jobs.h"
#include "graph/recipe.h"
#include "graph/file_table.h"
#include "update/update_walk.h"
#include "vars/load_objects.h"
#include "vars/variables.h"

namespace exec {

namespace {

bool has_command(const graph::recipe* commands) {
  if (commands->text == nullptr) return false;
  for (const char* c = commands->text; *c != '\0'; ++c) {
    switch (*c) {
      case ' ':
      case '\t':
      case '\n':
      case '\v':
      case '\f':
      case '\r':
      case '-':
      case '@':
        continue;
      default:
        return true;
    }
  }
  return false;
}

}  // namespace

void execute_recipe(graph::file_node* file) {
  if (!has_command(file->recipe)) {
    graph::set_recipe_state(file, graph::state_running);
    file->remake_status = graph::status_success;
    update::finish_update(file);
    return;
  }
  vars::init_file_scope(file, false);
  graph::set_automatic_variables(file);
  // The object is closed before its recipe rewrites it; the program starts
  // over afterwards and loads the new one.
  if (file->is_loaded) vars::unload_object_file(file->name);
  create_job(file);
}

}  // namespace exec
