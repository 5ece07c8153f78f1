// Loading objects: the parts of a load name, the default setup symbol, a
// setup function of the program's own, closing an object, and the exported
// interface called directly.
#include <cstdlib>
#include <cstring>
#include <string>

#include "expand_fixture.h"
#include "qormake/qormake.h"
#include "vars/function_table.h"
#include "vars/load_names_internal.h"
#include "vars/load_objects.h"

namespace {

int own_setup_calls = 0;
unsigned long own_setup_line = 0;  // the line of the location it was given

}  // namespace

// Found among the program's own exports, so no object is opened for it;
// declared first because only the loader looks it up, by name.
extern "C" QOR_EXPORT int unitown_qor_setup(const qor_source_loc* loc);
extern "C" QOR_EXPORT int unitown_qor_setup(const qor_source_loc* loc) {
  ++own_setup_calls;
  own_setup_line = loc != nullptr ? loc->line : 0;
  return 5;
}

namespace {

using expand_test::ExpandFixture;

class LoadTest : public ExpandFixture {
 protected:
  void SetUp() override {
    vars::reset_loaded_objects_for_tests();
    ExpandFixture::SetUp();
    own_setup_calls = 0;
  }
  void TearDown() override {
    vars::reset_loaded_objects_for_tests();
    ExpandFixture::TearDown();
  }

  // Loads `name` at Makefile:7; returns the result and the name given back.
  static int load(const char* name, std::string* given = nullptr) {
    run::source_loc at{"Makefile", 7};
    const char* text = name;
    int result = vars::load_object_file(&at, &text, false);
    if (given) *given = text;
    return result;
  }
};

TEST(LoadNames, SymbolPart) {
  struct Case {
    const char* name;
    const char* file;
    const char* symbol;
    bool empty_symbol;
  };
  const Case cases[] = {
      {"ext.so", "ext.so", "", false},
      {"ext.so(init)", "ext.so", "init", false},
      {"dir/ext.so(init)", "dir/ext.so", "init", false},
      {"ext.so()", "ext.so", "", true},
      {"ext(a).so", "ext(a).so", "", false},  // the ')' must end the name
      {"ext.so)", "ext.so)", "", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    vars::load_request request = vars::split_load_name(c.name);
    EXPECT_EQ(c.file, request.file);
    EXPECT_EQ(c.symbol, request.symbol);
    EXPECT_EQ(c.empty_symbol, request.empty_symbol);
  }
}

TEST(LoadNames, DefaultSetupSymbol) {
  struct Case {
    const char* file;
    const char* symbol;
  };
  const Case cases[] = {
      {"ext.so", "ext_qor_setup"},
      {"/libs/my-ext.so", "my_qor_setup"},
      {"a/b/lib_x2.so.1", "lib_x2_qor_setup"},
      {"dir/.hidden.so", "_qor_setup"},
      {"noext", "noext_qor_setup"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(c.symbol, vars::default_setup_symbol(c.file));
  }
}

TEST_F(LoadTest, ProgramsOwnSetupNeedsNoObject) {
  std::string given;
  EXPECT_EQ(5, load("unitown.so", &given));  // no such file: nothing is opened
  EXPECT_EQ("unitown.so", given);
  EXPECT_EQ(1, own_setup_calls);
  EXPECT_EQ(7u, own_setup_line);
  EXPECT_EQ(nullptr, vars::loaded_objects);
  EXPECT_EQ("unitown.so", expand("$(.LOADED)"));
  // Listed now: a second load is a success that calls nothing.
  EXPECT_EQ(1, load("unitown.so"));
  EXPECT_EQ(1, own_setup_calls);
}

TEST_F(LoadTest, ClosingAnObjectLeavesItsFunctionsWithoutHandlers) {
  ASSERT_EQ(1, load(QORMAKE_TEST_EXT));
  ASSERT_NE(nullptr, vars::loaded_objects);
  EXPECT_STREQ(QORMAKE_TEST_EXT, vars::loaded_objects->name);
  EXPECT_EQ(2u, vars::loaded_objects->functions.size());
  EXPECT_EQ("Hello, x!", expand("$(hello x)"));

  vars::unload_object_file("ext.so");  // not the name it was loaded under
  EXPECT_NE(nullptr, vars::loaded_objects->handle);
  vars::unload_object_file(QORMAKE_TEST_EXT);
  EXPECT_EQ(nullptr, vars::loaded_objects->handle);
  vars::unload_object_file(QORMAKE_TEST_EXT);  // already closed: passed over

  const vars::function_entry* hello = vars::lookup_builtin("hello");
  ASSERT_NE(nullptr, hello);
  EXPECT_STREQ("hello", hello->name);  // the name outlives the object
  EXPECT_EQ(nullptr, hello->handler.loaded);
  EXPECT_EXIT(expand("$(hello x)"), ::testing::ExitedWithCode(2),
              "unimplemented on this platform: function 'hello'");
}

TEST_F(LoadTest, EachObjectRecordsOnlyItsOwnFunctions) {
  ASSERT_EQ(1, load(QORMAKE_TEST_EXT));
  ASSERT_EQ(1, load(QORMAKE_TEST_PROBE));
  ASSERT_NE(nullptr, vars::loaded_objects);
  EXPECT_STREQ(QORMAKE_TEST_PROBE, vars::loaded_objects->name);  // newest first
  ASSERT_EQ(1u, vars::loaded_objects->functions.size());
  EXPECT_STREQ("probe-args", vars::loaded_objects->functions[0]->name);
  vars::unload_object_file(QORMAKE_TEST_PROBE);
  EXPECT_EQ("Hello, y!", expand("$(hello y)"));
  EXPECT_EQ(std::string(QORMAKE_TEST_EXT) + " " + QORMAKE_TEST_PROBE, expand("$(.LOADED)"));
}

TEST_F(LoadTest, ExportedInterface) {
  set("who", "world");
  char* text = qor_expand("hi $(who)");
  EXPECT_STREQ("hi world", text);
  qor_free(text);

  std::string file = "lib.mk";
  qor_source_loc at{file.c_str(), 3};
  qor_eval("X := $(who)\nY = 2", &at);
  file = "changed";  // the location was copied, not kept
  EXPECT_EQ("world 2", expand("$(X) $(Y)"));
  const vars::var_record* x = vars::lookup_var("X", 1);
  ASSERT_NE(nullptr, x);
  EXPECT_STREQ("lib.mk", x->defined_at.file);
  EXPECT_EQ(3u, x->defined_at.line);

  void* memory = qor_alloc(0);
  EXPECT_NE(nullptr, memory);
  qor_free(memory);

  qor_add_function(
      "shout",
      [](const char*, unsigned int, char** argv) -> char* {
        char* copy = static_cast<char*>(qor_alloc(std::strlen(argv[0]) + 2));
        std::strcpy(copy, argv[0]);
        std::strcat(copy, "!");
        return copy;
      },
      1, 1, QOR_FUNC_NOEXPAND);
  EXPECT_EQ("$(who)!", expand("$(shout $(who))"));
}

TEST_F(LoadTest, MissingTextsFromAnObject) {
  char* empty = qor_expand(nullptr);
  EXPECT_STREQ("", empty);
  qor_free(empty);
  qor_eval(nullptr, nullptr);  // nothing to read
  EXPECT_EXIT(qor_add_function(nullptr, nullptr, 0, 0, QOR_FUNC_DEFAULT), ::testing::ExitedWithCode(2),
              "Empty function name");
}

}  // namespace
