// The load directive: each name is loaded and entered at the head of the
// makefile list, marked as a loaded object; -load and failures.
#include <string>

#include "core/free_list.h"
#include "read/makefile_search.h"
#include "rule_fixture.h"
#include "run/run_state.h"
#include "vars/function_table.h"
#include "vars/load_objects.h"

// Defined by the loader tests: a setup function of the program's own.
extern "C" int unitown_qor_setup(const struct qor_source_loc* loc);

namespace reader {
namespace {

class LoadDirectiveTest : public RuleTest {
 protected:
  void SetUp() override {
    vars::reset_loaded_objects_for_tests();
    RuleTest::SetUp();
    vars::init_function_table();
    run::makefile_list = nullptr;
  }
  void TearDown() override {
    core::free_list(run::makefile_list);
    run::makefile_list = nullptr;
    vars::reset_loaded_objects_for_tests();
  }
};

TEST_F(LoadDirectiveTest, EntersEachObjectAsAMakefile) {
  read("load " QORMAKE_TEST_EXT " unitown.so\n-load missing.so\n");
  EXPECT_EQ(std::string(QORMAKE_TEST_EXT) + " unitown.so", global_value(".LOADED"));
  struct Case {
    const char* name;
    bool optional;
  };
  // Newest first.  Only the object that is a file here must be remade when
  // missing: unitown.so's setup is the program's own.
  const Case cases[] = {{"missing.so", true}, {"unitown.so", true}, {QORMAKE_TEST_EXT, false}};
  const graph::prereq* entry = run::makefile_list;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_NE(nullptr, entry);
    EXPECT_STREQ(c.name, entry->file->name);
    EXPECT_TRUE(entry->file->is_loaded);
    EXPECT_EQ(c.optional, entry->missing_ok);
    EXPECT_EQ(c.optional ? mf_optional : 0, entry->makefile_flags);
    entry = entry->next;
  }
  EXPECT_EQ(nullptr, entry);
}

TEST_F(LoadDirectiveTest, AFailedLoadIsFatal) {
  EXPECT_EXIT(read("load missing.so\n"), ::testing::ExitedWithCode(2),
              "Makefile:1: \\*\\*\\* missing.so: failed to load.  Stop.");
}

}  // namespace
}  // namespace reader
