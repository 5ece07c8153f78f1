// Implicit-search tests: a fresh reading world (rules read from makefile
// text) inside a private temporary directory, so that the directory cache
// sees only the files a test makes.
#pragma once

#include <memory>
#include <string>

#include "../read/rule_fixture.h"
#include "../support/scratch.h"
#include "driver/options.h"
#include "graph/implicit_search.h"
#include "read/builtins.h"
#include "run/fs_changes.h"
#include "run/settings.h"

namespace graph {

class ImplicitTest : public reader::RuleTest {
 protected:
  void SetUp() override {
    reader::RuleTest::SetUp();
    scratch_ = std::make_unique<test_support::scratch_dir>("implicit", true);
    dir_ = scratch_->path();
    ASSERT_NE("", dir_);
  }
  void TearDown() override {
    driver::reset_options_for_tests();
    // Release the listings (and their open streams) before the tree goes.
    init_dir_tables();
    scratch_.reset();
  }

  // Creates the file `path` (and its directories) in the test directory.
  static void touch(const std::string& path) { test_support::write_file(path); }
  // The same as a recipe of the run would: the change count moves, so the
  // directory cache looks at the disk again on its next miss.
  static void make_file(const std::string& path) {
    test_support::write_file(path);
    run::note_fs_change();
  }

  // The steps after reading: suffix conversion, built-in pattern rules (when
  // `builtins`) and the limits.
  static void complete(bool builtins = false) {
    finalize_graph();
    convert_suffix_rules();
    if (builtins) reader::install_builtin_pattern_rules();
    count_rule_limits();
  }

  // Runs the search for `name` (entered if new); `trace` gets the debug lines.
  static file_node* search(const char* name, bool* found = nullptr, std::string* trace = nullptr) {
    file_node* file = file_add(core::intern_string(name));
    output_test::capture_streams streams;
    run::settings.debug_mask = trace != nullptr ? static_cast<unsigned>(run::debug_implicit) : 0u;
    bool result = apply_implicit_rule(file, 0);
    run::settings.debug_mask = 0;
    if (found != nullptr) *found = result;
    if (trace != nullptr) *trace = streams.out();
    return file;
  }

  static std::string prereq_names(const file_node* file) { return names(file->prereqs); }

  std::string dir_;

 private:
  std::unique_ptr<test_support::scratch_dir> scratch_;
};

}  // namespace graph
