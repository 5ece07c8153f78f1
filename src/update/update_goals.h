// Bringing a list of goals up to date.
#pragma once

#include "graph/file_table.h"

namespace update {

// Updates every goal of `goals`; the combined status (status_success when
// something was remade, status_none, status_question, status_failed).
graph::update_status update_goals(graph::prereq* goals);

}  // namespace update
