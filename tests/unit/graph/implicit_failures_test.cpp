// A search that failed for every name of a directory is not repeated for the
// next name of the same shape: the answer and the names marked impossible
// are those of the full search, and each change the failure rested on makes
// the next search look again.
#include <string>
#include <utility>

#include "graph/dir_cache.h"
#include "graph/pattern_rules.h"
#include "graph/recipe.h"
#include "implicit_fixture.h"

namespace graph {
namespace {

class RememberedFailureTest : public ImplicitTest {};

TEST_F(RememberedFailureTest, MarksWhatTheFullSearchMarks) {
  // Two rules share their first prerequisite pattern: the second finds its
  // name already marked by the first.
  read("%.c: %.y ; yacc\n%.c: %.l ; lex\n%.c: %.y %.h ; yacc2\n%:: RCS/%,v ; co\n%:: s.% ; get\n");
  complete();
  for (const char* dir : {"fast/", "full/"})
    for (const char* name : {"a.c", "b.c", "c.c", "q.h"}) make_file(std::string(dir) + name);
  bool found = true;
  std::string trace;
  for (const char* name : {"a.c", "b.c", "c.c"}) {
    search((std::string("fast/") + name).c_str(), &found);
    EXPECT_FALSE(found) << name;
    search((std::string("full/") + name).c_str(), &found, &trace);
    EXPECT_FALSE(found) << name;
  }
  for (const char* dir : {"fast/", "full/"}) {
    for (const char* stem : {"a", "b", "c"}) {
      const std::string base = std::string(dir) + stem;
      SCOPED_TRACE(base);
      EXPECT_TRUE(is_impossible((base + ".y").c_str()));
      EXPECT_TRUE(is_impossible((base + ".l").c_str()));
      EXPECT_FALSE(is_impossible((base + ".h").c_str()));
      EXPECT_FALSE(is_impossible((base + ".c,v").c_str()));
    }
  }
}

// A failure down a chain of intermediate files is remembered with the marks
// it made at every depth, also for targets with prerequisites of their own.
TEST_F(RememberedFailureTest, ChainFailureMarksEveryDepth) {
  read(
      "%: %.o ; link\n%.o: %.c ; cc\n%.c: %.y ; yacc\n%:: s.% ; get\n"
      "fast/a: fast/z\nfast/b: fast/z\nfast/c: fast/z\nown/d: own/d.o\n"
      "full/a: full/z\nfull/b: full/z\nfull/c: full/z\n");
  complete();
  make_file("fast/z");
  make_file("full/z");
  bool found = true;
  std::string trace;
  for (const char* stem : {"a", "b", "c"}) {
    search((std::string("fast/") + stem).c_str(), &found);
    EXPECT_FALSE(found) << stem;
    search((std::string("full/") + stem).c_str(), &found, &trace);
    EXPECT_FALSE(found) << stem;
  }
  for (const char* dir : {"fast/", "full/"}) {
    for (const char* stem : {"a", "b", "c"}) {
      const std::string base = std::string(dir) + stem;
      SCOPED_TRACE(base);
      for (const char* made : {".o", ".c", ".y"}) EXPECT_TRUE(is_impossible((base + made).c_str())) << made;
      EXPECT_FALSE(is_impossible((base + ".y.o").c_str()));
    }
  }
  // Its own prerequisite is a name of the form the failure rested on: the
  // directory's failure would not hold for it.
  file_node* own = search("own/d", &found);
  EXPECT_TRUE(found);
  EXPECT_STREQ(" link\n", own->recipe->text);
}

TEST_F(RememberedFailureTest, LooksAgainAfterEachKindOfChange) {
  read("%.c: %.y ; yacc\n");
  complete();
  // Every name is on disk and in the file table before the first search, so
  // that only the change under test moves anything.
  for (const char* name :
       {"disk/a.c", "disk/b.c", "table/a.c", "table/b.c", "rules/a.c", "rules/b.c", "rules/b.q"}) {
    make_file(name);
    file_add(core::intern_string(name));
  }
  bool found = true;
  for (const char* dir : {"disk/", "table/", "rules/"}) {
    search((std::string(dir) + "a.c").c_str(), &found);
    ASSERT_FALSE(found) << dir;
  }

  make_file("disk/b.y");  // as by a recipe
  search("disk/b.c", &found);
  EXPECT_TRUE(found);

  file_add(core::intern_string("table/b.y"));  // a name a rule mentions
  search("table/b.c", &found);
  EXPECT_TRUE(found);

  // A rule for the intermediate: the candidates of b.c stay the same.
  install_builtin_pattern("%.y", "%.q", "gen", false);
  count_rule_limits();
  search("rules/b.c", &found);
  EXPECT_TRUE(found);
}

TEST_F(RememberedFailureTest, StemThatDecidesAnIntermediatesRulesIsSearched) {
  // Only an intermediate whose stem starts with "x" has a rule of its own.
  read("%.c: %.y ; yacc\nx%.y: %.q ; gen\n");
  complete();
  make_file("d/a.c");
  make_file("d/xb.c");
  make_file("d/b.q");
  bool found = true;
  search("d/a.c", &found);
  EXPECT_FALSE(found);
  search("d/xb.c", &found);
  EXPECT_TRUE(found);
}

// Names of one directory that begin and end with the same texts of the
// rules' target patterns share a remembered failure, whatever their other
// characters; one that begins with another pattern's text is searched.
TEST_F(RememberedFailureTest, NamesOfTheSameClassShareAFailure) {
  read("lib%.c: %.q ; gen\n%.c: %.y ; yacc\n%:: s.% ; get\n");
  complete();
  // Entered before any search, as a makefile's names are: a name new to the
  // file table would make every search look again.
  for (const char* name : {"d/t0.c", "d/t100.c", "d/zz9.c", "d/libz.c", "d/z.q"}) {
    make_file(name);
    file_add(core::intern_string(name));
  }
  bool found = true;
  for (const char* name : {"d/t0.c", "d/t100.c", "d/zz9.c"}) {
    search(name, &found);
    EXPECT_FALSE(found) << name;
  }
  for (const char* stem : {"t0", "t100", "zz9"}) {
    SCOPED_TRACE(stem);
    EXPECT_TRUE(is_impossible((std::string("d/") + stem + ".y").c_str()));
  }
  search("d/libz.c", &found);
  EXPECT_TRUE(found);
}

// A failure found in one directory holds in another only where every
// judgement it rested on holds there too: a directory with a name of a
// wanted form, in it or in a subdirectory, is searched, and finds its rule.
TEST_F(RememberedFailureTest, FailureFromAnotherDirectoryIsJudgedAgain) {
  read("%.c: %.y ; yacc\n%.y: %.q ; gen\n%:: RCS/%,v ; co\n");
  complete();
  const char* names[] = {"a/one.c",    "same/two.c", "yacc/three.c",     "yacc/three.y", "gen/four.c",
                         "gen/four.q", "rcs/five.c", "rcs/RCS/five.c,v", "full/six.c"};
  for (const char* name : names) {
    make_file(name);
    file_add(core::intern_string(name));
  }
  bool found = true;
  search("a/one.c", &found);
  EXPECT_FALSE(found);
  search("same/two.c", &found);
  EXPECT_FALSE(found);
  std::string trace;
  search("full/six.c", &found, &trace);
  EXPECT_FALSE(found);
  // The marks are those of the full search, made with each name's stem.
  const std::pair<const char*, const char*> bases[] = {{"a/", "one"}, {"same/", "two"}};
  for (const auto& [dir, stem] : bases) {
    for (const char* form : {"%.y", "%.q", "RCS/%.c,v", "RCS/%.y,v", "RCS/%.q,v", "%.c,v"}) {
      std::string own = std::string(dir) + form;
      std::string full = std::string("full/") + form;
      own.replace(own.find('%'), 1, stem);
      full.replace(full.find('%'), 1, "six");
      EXPECT_EQ(is_impossible(full.c_str()), is_impossible(own.c_str())) << own;
    }
  }
  EXPECT_TRUE(is_impossible("same/two.y"));
  for (const char* name : {"yacc/three.c", "gen/four.c", "rcs/five.c"}) {
    search(name, &found);
    EXPECT_TRUE(found) << name;
  }
}

}  // namespace
}  // namespace graph
