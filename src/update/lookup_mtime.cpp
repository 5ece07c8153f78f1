// Modification-time look-up; the modification-time work fills it in.
#include "update/lookup_mtime.h"

#include "driver/output.h"

namespace update {

graph::timestamp lookup_mtime(graph::file_node*, bool) {
  driver::msg_fatal(nullptr, 0, "looking up modification times is not yet supported");
}

}  // namespace update
