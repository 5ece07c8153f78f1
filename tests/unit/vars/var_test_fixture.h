// A fresh variable world for each test of the variables module, and short
// helpers to define and read variables.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "../support/fresh_run.h"
#include "core/char_class.h"
#include "driver/options.h"
#include "core/string_cache.h"
#include "graph/file_table.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace vars {

// A file entry whose own and pattern scope links are released with it.
struct test_file : graph::file_node {
  explicit test_file(const char* file_name) { name = file_name; }
  ~test_file() {
    release(vars);
    release(pattern_vars);
  }
  static void release(chain_link* link) {
    if (!link) return;
    release_var_set(link->set);
    std::free(link->set);
    std::free(link);
  }
};

class VarTest : public testing::Test {
 protected:
  void SetUp() override { test_support::fresh_run(); }
  void TearDown() override { driver::reset_options_for_tests(); }

  static var_record* define(const char* name, const char* value, var_origin origin = origin_file,
                            bool recursive = true, var_set* set = nullptr) {
    return define_var(name, std::strlen(name), value, origin, recursive, set, nullptr);
  }
  static var_record* find(const char* name) { return lookup_var(name, std::strlen(name)); }
  // The value seen from the current scope, or "<undefined>".
  static std::string value_of(const char* name) {
    const var_record* var = find(name);
    return var ? var->value : "<undefined>";
  }
  static var_record* assign(const char* name, const char* value, var_flavor flavor, bool target_scope = false,
                            var_origin origin = origin_file) {
    return assign_var(nullptr, name, value, origin, flavor, target_scope);
  }
};

}  // namespace vars
