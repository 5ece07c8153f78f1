// A fresh file table, string cache, variable world and option state for each
// graph test, with short helpers to enter files and prerequisites.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "../run/output_capture.h"
#include "../support/fresh_run.h"
#include "../support/scratch.h"
#include "core/char_class.h"
#include "core/string_cache.h"
#include "driver/options.h"
#include "graph/dir_cache.h"
#include "graph/file_table.h"
#include "graph/finalize_graph.h"
#include "graph/rule_switches.h"
#include "run/settings.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace graph {

class GraphTest : public testing::Test {
 protected:
  void SetUp() override {
    test_support::fresh_run();
    // Times print in local time: make that UTC.
    test_support::use_utc_time();
  }
  void TearDown() override { driver::reset_options_for_tests(); }

  static file_node* add(const char* name) { return file_add(core::intern_string(name)); }

  // Appends the prerequisites written in `text` (as after a rule's colon).
  static void give_prereqs(file_node* file, const char* text) {
    std::string copy = text;
    prereq* list = prereqs_enter(prereqs_split(copy.data()), nullptr);
    prereq** tail = &file->prereqs;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = list;
  }

  // A declared target with the prerequisites in `text`.
  static file_node* rule(const char* target, const char* text) {
    file_node* file = add(target);
    file->declared_target = true;
    give_prereqs(file, text);
    return file;
  }

  // The table's entries (first of each chain) in slot order.
  static std::vector<file_node*> slot_order() {
    void** items = core::ht_to_vector(&file_table, nullptr, nullptr);
    std::vector<file_node*> result;
    for (void** item = items; *item != nullptr; ++item) result.push_back(static_cast<file_node*>(*item));
    std::free(items);
    return result;
  }
};

}  // namespace graph
