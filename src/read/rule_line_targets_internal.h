// One explicit target of a recorded rule: its file entry, recipe and
// prerequisites.
#pragma once

#include "run/messages.h"

namespace graph {
struct prereq;
struct recipe;
}  // namespace graph

namespace reader {

// What every explicit target of one rule shares.
struct explicit_rule {
  const char* pattern = nullptr;     // static target pattern, or null
  const char* percent = nullptr;     // its unescaped %
  graph::prereq* prereqs = nullptr;  // given to the last target; null once given away
  graph::recipe* recipe = nullptr;
  bool double_colon = false;
  const run::source_loc* loc = nullptr;  // the rule line
};

// Enters the target `name` with the rule's recipe and a prerequisite list
// (the rule's own list when `is_last`, else a copy).
void record_explicit_target(explicit_rule* rule, const char* name, bool is_last);

// Forgets the remembered list ends of every file, for a test's fresh start.
void reset_rule_tails_for_tests();

}  // namespace reader
