// Goal update; the update-engine work fills it in.
#include "update/update_goals.h"

#include "driver/output.h"

namespace update {

int update_goals(graph::prereq*) { driver::msg_fatal(nullptr, 0, "updating goals is not yet supported"); }

}  // namespace update
