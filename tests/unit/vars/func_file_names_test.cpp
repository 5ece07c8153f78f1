// The file-name functions: dir, notdir, suffix, basename, addprefix,
// addsuffix, join, abspath and realpath (POSIX names: '/' only, no drives).
#include <filesystem>
#include <string>

#include "../support/scratch.h"
#include "expand_fixture.h"
#include "run/run_state.h"

namespace {

using expand_test::ExpandFixture;

// Checks the functions that split, build and resolve file names by expanding makefile text. Purely
// textual cases go through check as tables, while realpath and wildcard need real files and create
// them in a scratch directory. Relative names are resolved against the global
// run::announced_directory, which the fixture replaces for a test and puts back afterwards.
struct Case {
  const char* text;
  std::string want;
};

class FuncFileNamesTest : public ExpandFixture {
 protected:
  void SetUp() override {
    ExpandFixture::SetUp();
    saved_directory_ = run::announced_directory;
    // A fixed base makes the abspath results predictable; it need not exist, since abspath works
    // on the text alone.
    run::announced_directory = "/work/src";
  }
  void TearDown() override {
    run::announced_directory = saved_directory_;
    ExpandFixture::TearDown();
  }
  void check(const Case* cases, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      SCOPED_TRACE(cases[i].text);
      EXPECT_EQ(cases[i].want, expand(cases[i].text));
    }
  }

 private:
  const char* saved_directory_ = nullptr;
};

TEST_F(FuncFileNamesTest, SplittingNames) {
  // Only a dot after the last slash starts a suffix, so a.b/c has none. suffix skips such words
  // without a gap, whereas notdir and basename keep the space of an empty result.
  const Case cases[] = {
      {"$(dir a)", "./"},
      {"$(dir a/b  /c d/)", "a/ / d/"},
      {"$(notdir a/b c)", "b c"},
      {"$(notdir a/)", ""},
      {"[$(notdir a/ b)]", "[ b]"},  // an empty item still takes its space
      {"$(suffix a.c b a.b/c .x d.e.f)", ".c .x .f"},
      {"$(suffix a.b/c)", ""},
      {"$(basename a.c b a.b/c d.e.f)", "a b a.b/c d.e"},
      {"[$(basename .x a)]", "[ a]"},
      {"$(dir )$(notdir )$(suffix )$(basename )", ""},
  };
  check(cases, std::size(cases));
}

TEST_F(FuncFileNamesTest, AddingAndJoining) {
  const Case cases[] = {
      {"$(addprefix src/,a  b)", "src/a src/b"},
      {"$(addsuffix .c,a\tb)", "a.c b.c"},
      {"$(addprefix  x ,a)", "x a"},  // blanks after the name go, the rest stays
      {"$(addsuffix .c,)", ""},
      {"$(join a b c,1 2)", "a1 b2 c"},
      {"$(join a,1 2 3)", "a1 2 3"},
      {"$(join ,)", ""},
  };
  check(cases, std::size(cases));
}

TEST_F(FuncFileNamesTest, Abspath) {
  std::string deep(3000, 'd');
  set("deep", deep.c_str());
  // A ".." removes the component before it: in the third row the two of them drop c and b, which
  // leaves /a/d. At the root it has nothing to remove and the result stays "/".
  const Case cases[] = {
      {"$(abspath a)", "/work/src/a"},
      {"$(abspath ../x ./y z/.. /)", "/work/x /work/src/y /work/src /"},
      {"$(abspath /a//b/./c/../../d/)", "/a/d"},
      {"$(abspath /..)", "/"},
      {"$(abspath ../../../..)", "/"},
      {"$(abspath )", ""},
      {"$(abspath $(deep)/x)", "/work/src/" + deep + "/x"},  // any length
  };
  check(cases, std::size(cases));
  // A base that is itself "/" must not lead to a doubled slash.
  run::announced_directory = "/";
  EXPECT_EQ("/a /", expand("$(abspath a ..)"));
  // Without a base the whole result is empty, even for /b, which is already absolute.
  run::announced_directory = nullptr;
  EXPECT_EQ("", expand("$(abspath a /b)"));
}

TEST_F(FuncFileNamesTest, RealpathKeepsExistingNamesOnly) {
  test_support::scratch_dir scratch("realpath", true);
  ASSERT_NE("", scratch.path());
  // The temporary directory may lie behind a link.
  std::string base = std::filesystem::canonical(scratch.path()).generic_string();
  std::string file = base + "/f";
  ASSERT_TRUE(test_support::write_file(file));
  ASSERT_TRUE(test_support::make_dirs(base + "/sub/deep"));
  // Deliberately the unresolved path: realpath has to follow any link itself to arrive at the
  // canonical base.
  run::announced_directory = scratch.path().c_str();

  EXPECT_EQ(file + " " + file, expand("$(realpath f missing ./f)"));
  EXPECT_EQ(base + "/sub", expand("$(realpath sub/deep/..)"));
  EXPECT_EQ("", expand("$(realpath missing)"));
}

TEST_F(FuncFileNamesTest, WildcardKeepsExistingNames) {
  test_support::scratch_dir scratch("wildcard");
  std::string base = scratch.path();
  for (const char* name : {"/a.c", "/b.c", "/c.h"}) ASSERT_TRUE(test_support::write_file(base + name));
  set("D", base.c_str());
  // sort makes the expected text independent of the order in which wildcard returns its matches.
  EXPECT_EQ(base + "/a.c " + base + "/b.c", expand("$(sort $(wildcard $(D)/*.c))"));
  EXPECT_EQ(base + "/c.h", expand("$(wildcard $(D)/c.h $(D)/missing.h $(D)/*.x)"));
  EXPECT_EQ("", expand("$(wildcard )"));
  set("HOME", base.c_str());  // a ~ expands $(HOME) in the middle of this expansion
  // The brackets show that text already written before the nested expansion, and text that follows
  // it, both survive.
  EXPECT_EQ("<" + base + "/c.h>", expand("<$(wildcard ~/c.h)>"));
}

}  // namespace
