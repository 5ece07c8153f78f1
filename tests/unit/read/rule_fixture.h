// A fresh reading world for the rule-line tests: string cache, variables,
// file table and pattern rules, with makefile text read through eval.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "../run/output_capture.h"
#include "../support/fresh_run.h"
#include "core/char_class.h"
#include "core/string_cache.h"
#include "graph/recipe.h"
#include "graph/dir_cache.h"
#include "graph/file_table.h"
#include "graph/finalize_graph.h"
#include "graph/pattern_rules.h"
#include "read/eval_text.h"
#include "read/posix_mode.h"
#include "read/rule_line_targets_internal.h"
#include "graph/rule_switches.h"
#include "run/messages.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace reader {

class RuleTest : public testing::Test {
 protected:
  void SetUp() override { test_support::fresh_run(); }

  // Reads `text` as makefile lines of "Makefile" (every line counts as line 1).
  static void read(const char* text) {
    std::string copy = text;
    const run::source_loc loc{"Makefile", 1};
    eval_text(copy.data(), &loc);
  }
  // read() with standard error captured and returned.
  static std::string read_errors(const char* text) {
    output_test::capture_streams streams;
    read(text);
    return streams.err();
  }
  static void define(const char* name, const char* value, vars::var_origin origin = vars::origin_file) {
    vars::define_var(name, std::strlen(name), value, origin, true, nullptr, nullptr);
  }
  // The global value of `name`, or "<undefined>".
  static std::string global_value(const char* name) {
    const vars::var_record* var = vars::lookup_var_in_set(name, std::strlen(name), &vars::global_set);
    return var ? var->value : "<undefined>";
  }
  // The names of a prerequisite list, space-separated ("|" before order-only ones).
  static std::string names(const graph::prereq* list) {
    std::string text;
    for (; list; list = list->next) {
      if (!text.empty()) text += ' ';
      if (list->order_only) text += '|';
      text += list->name ? list->name : list->file->name;
    }
    return text;
  }
  static graph::file_node* file(const char* name) { return graph::file_find(name); }
};

}  // namespace reader
