// Shared start for the expansion tests: empty variables, a fresh buffer and
// function table, no warnings, and helpers to define and expand.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "../support/fresh_run.h"
#include "core/char_class.h"
#include "driver/options.h"
#include "core/string_cache.h"
#include "graph/dir_cache.h"
#include "run/messages.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "vars/expand.h"
#include "vars/function_table.h"
#include "vars/variables.h"

namespace expand_test {

class ExpandFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    test_support::fresh_run();
    vars::init_function_table();
  }
  void TearDown() override {
    driver::reset_options_for_tests();
    vars::reset_expansion_for_tests();
  }

  // A makefile variable (recursive unless `simple`), defined at `loc` when given.
  static vars::var_record* set(const char* name, const char* value, bool simple = false,
                               const run::source_loc* loc = nullptr, vars::var_set* in = nullptr) {
    return vars::define_var(name, std::strlen(name), value, vars::origin_file, !simple, in, loc);
  }

  // The expansion of `text` as an owned std::string.
  static std::string expand(const char* text) {
    char* result = vars::expand_alloc(text, nullptr);
    std::string copy(result);
    std::free(result);
    return copy;
  }
};

}  // namespace expand_test
