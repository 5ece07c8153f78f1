// Touching a target: "touch NAME", then a new modification time.
#include "update/touch_target_internal.h"

#include <string>

#include "graph/archive.h"
#include "graph/file_table.h"
#include "platform/file_time.h"
#include "run/fs_changes.h"
#include "run/messages.h"
#include "run/settings.h"

namespace update {

graph::update_status touch_target(graph::file_node* file) {
  if (!run::settings.silent) run::msg_info(false, "touch %s", file->name);
  // Under -n the line is printed and success reported, but no change is noted because none
  // happens.
  if (run::settings.just_print) return graph::status_success;
  // Noted before the attempt, so a touch that fails is covered as well.
  run::note_fs_change();
  if (graph::is_member_name(file->name)) {
    return graph::touch_member(file->name) ? graph::status_success : graph::status_failed;
  }
  const char* failed_step = nullptr;
  // On failure failed_step names the step that went wrong, and the message reads "touch: STEP: "
  // followed by the file and the system error.
  if (platform::touch_file(file->name, &failed_step) != 0) {
    std::string prefix = std::string("touch: ") + failed_step + ": ";
    run::msg_perror(prefix.c_str(), file->name);
    return graph::status_failed;
  }
  return graph::status_success;
}

}  // namespace update
