// Bringing a list of goals up to date.
#pragma once

namespace graph { struct prereq; }

namespace update {

// Updates every goal of `goals`; the combined status (status_success when
// something was remade, status_none, status_question, status_failed).
int update_goals(graph::prereq* goals);

}  // namespace update
