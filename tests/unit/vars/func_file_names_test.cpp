// The file-name functions: dir, notdir, suffix, basename, addprefix,
// addsuffix, join, abspath and realpath (POSIX names: '/' only, no drives).
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "expand_fixture.h"
#include "run/run_state.h"

namespace {

using expand_test::ExpandFixture;

struct Case {
  const char* text;
  std::string want;
};

class FuncFileNamesTest : public ExpandFixture {
 protected:
  void SetUp() override {
    ExpandFixture::SetUp();
    saved_directory_ = run::announced_directory;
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
  const Case cases[] = {
      {"$(dir a)", "./"},
      {"$(dir a/b  /c d/)", "a/ / d/"},
      {"$(dir C:a)", "./"},  // no drives here
      {"$(dir a\\b)", "./"},  // nor backslash separators
      {"$(notdir a/b c)", "b c"},
      {"$(notdir a/)", ""},
      {"[$(notdir a/ b)]", "[ b]"},  // an empty item still takes its space
      {"$(notdir C:a)", "C:a"},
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
  const Case cases[] = {
      {"$(abspath a)", "/work/src/a"},
      {"$(abspath ../x ./y z/.. /)", "/work/x /work/src/y /work/src /"},
      {"$(abspath /a//b/./c/../../d/)", "/a/d"},
      {"$(abspath /..)", "/"},
      {"$(abspath //srv/share)", "/srv/share"},  // no network roots here
      {"$(abspath ../../../..)", "/"},
      {"$(abspath )", ""},
      {"$(abspath $(deep)/x)", "/work/src/" + deep + "/x"},  // any length
  };
  check(cases, std::size(cases));
  run::announced_directory = "/";
  EXPECT_EQ("/a /", expand("$(abspath a ..)"));
  run::announced_directory = nullptr;
  EXPECT_EQ("", expand("$(abspath a /b)"));
}

TEST_F(FuncFileNamesTest, RealpathKeepsExistingNamesOnly) {
  char tmpl[] = "/tmp/qormake_realpathXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(tmpl));
  char* resolved = realpath(tmpl, nullptr);  // the temporary directory may lie behind a link
  ASSERT_NE(nullptr, resolved);
  std::string base = resolved;
  std::free(resolved);
  std::string file = base + "/f";
  std::FILE* created = std::fopen(file.c_str(), "w");
  ASSERT_NE(nullptr, created);
  std::fclose(created);
  ASSERT_EQ(0, mkdir((base + "/sub").c_str(), 0700));
  ASSERT_EQ(0, mkdir((base + "/sub/deep").c_str(), 0700));
  ASSERT_EQ(0, symlink((base + "/sub/deep").c_str(), (base + "/link").c_str()));
  run::announced_directory = tmpl;
  char* previous = getcwd(nullptr, 0);
  ASSERT_NE(nullptr, previous);
  ASSERT_EQ(0, chdir(tmpl));

  EXPECT_EQ(file + " " + file, expand("$(realpath f missing ./f)"));
  EXPECT_EQ(base + "/sub/deep", expand("$(realpath link)"));
  EXPECT_EQ(base + "/sub", expand("$(realpath link/..)"));  // links resolved first
  EXPECT_EQ("", expand("$(realpath missing)"));

  ASSERT_EQ(0, chdir(previous));
  std::free(previous);
  std::remove((base + "/link").c_str());
  rmdir((base + "/sub/deep").c_str());
  rmdir((base + "/sub").c_str());
  std::remove(file.c_str());
  rmdir(tmpl);
}

TEST_F(FuncFileNamesTest, WildcardKeepsExistingNames) {
  char tmpl[] = "/tmp/qormake_wildcardXXXXXX";
  ASSERT_NE(nullptr, mkdtemp(tmpl));
  std::string base = tmpl;
  for (const char* name : {"/a.c", "/b.c", "/c.h"}) {
    std::FILE* created = std::fopen((base + name).c_str(), "w");
    ASSERT_NE(nullptr, created);
    std::fclose(created);
  }
  set("D", tmpl);
  EXPECT_EQ(base + "/a.c " + base + "/b.c", expand("$(sort $(wildcard $(D)/*.c))"));
  EXPECT_EQ(base + "/c.h", expand("$(wildcard $(D)/c.h $(D)/missing.h $(D)/*.x)"));
  EXPECT_EQ("", expand("$(wildcard )"));
  set("HOME", tmpl);  // a ~ expands $(HOME) in the middle of this expansion
  EXPECT_EQ("<" + base + "/c.h>", expand("<$(wildcard ~/c.h)>"));
  for (const char* name : {"/a.c", "/b.c", "/c.h"}) std::remove((base + name).c_str());
  rmdir(tmpl);
}

}  // namespace
