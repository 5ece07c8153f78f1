// Implicit-search tests: a fresh reading world (rules read from makefile
// text) inside a private temporary directory, so that the directory cache
// sees only the files a test makes.
#pragma once

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "../read/rule_fixture.h"
#include "graph/implicit_search.h"
#include "read/builtins.h"
#include "run/settings.h"

namespace graph {

class ImplicitTest : public reader::RuleTest {
 protected:
  void SetUp() override {
    reader::RuleTest::SetUp();
    run::debug_mask = 0;
    run::opt_no_builtin_rules = 0;
    run::opt_no_builtin_variables = 0;
    char pattern[] = "/tmp/qormake_implicit_XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(pattern));
    dir_ = pattern;
    ASSERT_EQ(0, getcwd_into(&saved_cwd_));
    ASSERT_EQ(0, chdir(dir_.c_str()));
  }
  void TearDown() override {
    run::debug_mask = 0;
    run::opt_no_builtin_rules = 0;
    run::opt_no_builtin_variables = 0;
    // Release the listings (and their open streams) before the tree goes.
    init_dir_tables();
    EXPECT_EQ(0, chdir(saved_cwd_.c_str()));
    std::system(("chmod -R u+rwx '" + dir_ + "'; rm -rf '" + dir_ + "'").c_str());
  }

  // Creates the file `path` (and its directories) in the test directory.
  static void touch(const std::string& path) {
    for (size_t slash = path.find('/'); slash != std::string::npos; slash = path.find('/', slash + 1))
      mkdir(path.substr(0, slash).c_str(), 0755);
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (file != nullptr) std::fclose(file);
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
    run::debug_mask = trace != nullptr ? static_cast<unsigned>(run::debug_implicit) : 0u;
    int result = apply_implicit_rule(file, 0);
    run::debug_mask = 0;
    if (found != nullptr) *found = result != 0;
    if (trace != nullptr) *trace = streams.out();
    return file;
  }

  static std::string prereq_names(const file_node* file) { return names(file->prereqs); }

  std::string dir_;

 private:
  static int getcwd_into(std::string* out) {
    char* text = getcwd(nullptr, 0);
    if (text == nullptr) return -1;
    *out = text;
    std::free(text);
    return 0;
  }
  std::string saved_cwd_;
};

}  // namespace graph
