// Search paths: vpath lines added and removed, VPATH and GPATH lists, the
// order and positions of a search, candidates, and the data-base print.
#include <string>

#include "implicit_fixture.h"
#include "platform/paths.h"
#include "graph/search_paths.h"
#include "update/search_lookup_internal.h"
#include "vars/function_table.h"

namespace graph {
namespace {

class SearchPathsTest : public graph::ImplicitTest {
 protected:
  void SetUp() override {
    graph::ImplicitTest::SetUp();
    vars::init_function_table();
  }
  void TearDown() override {
    reset_search_paths_for_tests();
    graph::ImplicitTest::TearDown();
  }
  static std::string dump() {
    output_test::capture_streams streams;
    dump_search_paths();
    return streams.out();
  }
  // "path entry dir", or "-" when nothing was found.
  static std::string find(const char* name) {
    unsigned entry = 99, dir = 99;
    const char* found = find_in_search_paths(name, nullptr, &entry, &dir);
    if (found == nullptr) return "-";
    return std::string(found) + " " + std::to_string(entry) + " " + std::to_string(dir);
  }
};

TEST_F(SearchPathsTest, PrintAfterReading) {
  read("vpath %.c src:include\nvpath %.h inc/ hdr\nvpath %.c lib\nVPATH = . ./ gen/ other\n");
  build_search_paths();
  // The directories print joined by the system's list separator.
  const std::string sep(1, platform::path_list_separator());
  EXPECT_EQ(
      "\n# VPATH Search Paths\n\n"
      "vpath %.c src" +
          sep +
          "include\n"
          "vpath %.h inc" +
          sep +
          "hdr\n"
          "vpath %.c lib\n"
          "\n# 3 'vpath' search paths.\n"
          "\n# General ('VPATH' variable) search path:\n# gen" +
          sep + "other\n",
      dump());
}

TEST_F(SearchPathsTest, RemovingAndEmptyLists) {
  read("vpath %.c src\nvpath %.h inc\nvpath %.c lib\nvpath %.c\nvpath x .\nvpath \\%.y dir\nVPATH = .\n");
  build_search_paths();
  EXPECT_EQ(
      "\n# VPATH Search Paths\n\n"
      "vpath %.h inc\n"
      "vpath %.y dir\n"
      "\n# 2 'vpath' search paths.\n"
      "\n# No general ('VPATH' variable) search path.\n",
      dump());
  // The escaped % is literal: "vpath %.y" (a real %) does not remove it.
  read("vpath %.y\n");
  EXPECT_NE(std::string::npos, dump().find("vpath %.y dir"));
  read("vpath\n");
  EXPECT_EQ(
      "\n# VPATH Search Paths\n\n# No 'vpath' search paths.\n"
      "\n# No general ('VPATH' variable) search path.\n",
      dump());
}

TEST_F(SearchPathsTest, OrderAndPositions) {
  touch("one/a.h");
  touch("two/b.c");
  touch("three/b.c");
  touch("v1/c.y");
  touch("v2/d.y");
  touch("src/sub/e.c");
  read("vpath %.h one\nvpath %.c two three\nvpath b.c three\nVPATH = v1 v2 src\n");
  build_search_paths();
  EXPECT_EQ("one/a.h 0 0", find("a.h"));
  EXPECT_EQ("two/b.c 1 0", find("b.c"));
  EXPECT_EQ("v1/c.y 3 0", find("c.y"));
  EXPECT_EQ("v2/d.y 3 1", find("d.y"));
  EXPECT_EQ("src/sub/e.c 3 2", find("sub/e.c"));
  EXPECT_EQ("-", find("none.c"));
  EXPECT_EQ("-", find("/a.h"));
}

TEST_F(SearchPathsTest, FileTableAnswersFirst) {
  // A name that is no target is found where the makefile mentions the
  // candidate; a target only where the candidate is a target or a file.
  read("VPATH = gen\nuses: gen/x.c gen/y.c\ny.c:\n");
  build_search_paths();
  graph::timestamp time = 7;
  EXPECT_STREQ("gen/x.c", find_in_search_paths("x.c", &time, nullptr, nullptr));
  EXPECT_EQ(graph::ts_unknown, time);
  EXPECT_EQ(nullptr, find_in_search_paths("y.c", nullptr, nullptr, nullptr));
  touch("gen/y.c");
  graph::init_dir_tables();
  reset_search_paths_for_tests();
  read("VPATH = gen\n");
  build_search_paths();
  EXPECT_STREQ("gen/y.c", find_in_search_paths("y.c", &time, nullptr, nullptr));
  EXPECT_GT(time, graph::ts_very_old);
}

TEST_F(SearchPathsTest, GpathDirectories) {
  read("GPATH = gen other/\n");
  build_search_paths();
  EXPECT_TRUE(in_gpath("gen/x.c", 3));
  EXPECT_TRUE(in_gpath("other/x.c", 5));
  EXPECT_FALSE(in_gpath("Gen/x.c", 3));
  EXPECT_FALSE(in_gpath("generated/x.c", 9));
  EXPECT_FALSE(in_gpath("ge/x.c", 2));
}

TEST_F(SearchPathsTest, UndefinedVpathGivesNoWarning) {
  bool saved = run::settings.warn_undefined;
  run::settings.warn_undefined = true;
  output_test::capture_streams streams;
  build_search_paths();
  run::settings.warn_undefined = saved;
  EXPECT_EQ("", streams.err());
}

TEST_F(SearchPathsTest, ManyDirectories) {
  std::string line = "VPATH =";
  for (int i = 0; i < 1000; ++i) line += " d" + std::to_string(i);
  touch("d999/last.c");
  read((line + "\n").c_str());
  build_search_paths();
  EXPECT_EQ("d999/last.c 0 999", find("last.c"));
}

TEST_F(SearchPathsTest, LibraryRanking) {
  // libx.so lies in the second directory of the first vpath, libx.a in the
  // first directory of VPATH: the vpath entry ranks better whatever the
  // order in which the candidates are tried.
  touch("v2/libx.so");
  touch("gen/libx.a");
  read("vpath lib% v1 v2\nVPATH = gen\n");
  build_search_paths();
  update::library_match best;
  EXPECT_FALSE(update::library_in_search_paths("libnone.a", &best));
  EXPECT_TRUE(update::library_in_search_paths("libx.a", &best));
  EXPECT_STREQ("gen/libx.a", best.path);
  EXPECT_EQ(1u, best.entry);
  EXPECT_TRUE(update::library_in_search_paths("libx.so", &best));
  EXPECT_STREQ("v2/libx.so", best.path);
  EXPECT_EQ(0u, best.entry);
  EXPECT_EQ(1u, best.dir);
  EXPECT_FALSE(update::library_in_search_paths("libx.a", &best));
  EXPECT_STREQ("v2/libx.so", best.path);
}

}  // namespace
}  // namespace graph
