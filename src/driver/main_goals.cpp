// The goals: from the command line, else the default goal; their update and
// the final status.
#include <string>
#include <vector>

#include "core/string_cache.h"
#include "core/text.h"
#include "driver/driver.h"
#include "driver/main_steps.h"
#include "driver/options.h"
#include "driver/output.h"
#include "graph/file_table.h"
#include "update/update_goals.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace driver {

namespace {

// TODO: the names are split at blanks with "./" dropped; the makefile reader
// work replaces this by its name-list parser (wildcards, archive members).
std::vector<std::string> split_goal_names(const char* text) {
  std::vector<std::string> names;
  const char* cursor = text;
  size_t length = 0;
  while (const char* word = core::next_word(&cursor, &length)) {
    std::string name(word, length);
    while (name.size() > 2 && name.compare(0, 2, "./") == 0) {
      size_t keep = name.find_first_not_of('/', 2);
      name.erase(0, keep == std::string::npos ? name.size() : keep);
    }
    names.push_back(name.empty() ? std::string("./") : name);
  }
  return names;
}

graph::file_node* default_goal_file() {
  if (default_goal_var == nullptr) return nullptr;
  std::string text = default_goal_var->recursive ? vars::expand_text(default_goal_var->value)
                                                  : default_goal_var->value;
  if (text.empty()) return nullptr;
  if (graph::file_node* file = graph::file_find(text.c_str())) return file;
  std::vector<std::string> names = split_goal_names(text.c_str());
  if (names.empty()) return nullptr;
  if (names.size() > 1) msg_fatal(nullptr, 0, ".DEFAULT_GOAL contains more than one target");
  return graph::file_add(core::intern_string(names[0].c_str()));
}

}  // namespace

void choose_default_goal() {
  if (goal_list != nullptr) return;
  graph::file_node* file = default_goal_file();
  if (file == nullptr) {
    if (makefile_list == nullptr) msg_fatal(nullptr, 0, "No targets specified and no makefile found");
    msg_fatal(nullptr, 0, "No targets");
  }
  goal_list = new graph::prereq();
  goal_list->file = file;
  goal_last = goal_list;
}

void update_the_goals() {
  if (debug_mask & debug_basic) {
    std::printf("Updating goal targets....\n");
    std::fflush(stdout);
  }
  int status = update::update_goals(goal_list);
  if (status == graph::status_question) final_status = 1;
  if (status == graph::status_failed) final_status = 2;
  if (clock_skew_seen) msg_error(nullptr, 0, "warning:  Clock skew detected.  Your build may be incomplete.");
}

}  // namespace driver
