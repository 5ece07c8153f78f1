// The time look-up along the search paths and inside archives: keyed under
// the path found, renamed in a GPATH directory, members of found archives.
#include <cstdio>
#include <string>

#include "../graph/implicit_fixture.h"
#include "graph/search_paths.h"
#include "update/lookup_mtime.h"
#include "vars/function_table.h"

namespace update {
namespace {

// Drives lookup_mtime over real files and archives, with and without a path search. Where a search
// path matters, the makefile text is read first and build_search_paths then turns its VPATH and
// GPATH into the lists that the look-up uses. A search can leave its result on another node, so
// the tests go through follow_renames before they check names.
class SearchLookupTest : public graph::ImplicitTest {
 protected:
  void SetUp() override {
    graph::ImplicitTest::SetUp();
    vars::init_function_table();
  }
  // The search paths are run-wide state, so they are cleared here before the base fixture takes
  // its own state down.
  void TearDown() override {
    graph::reset_search_paths_for_tests();
    graph::ImplicitTest::TearDown();
  }
  static graph::file_node* enter(const char* name) { return graph::file_add(core::intern_string(name)); }
  static void write_archive(const char* path) {
    std::FILE* stream = std::fopen(path, "wb");
    ASSERT_NE(stream, nullptr);
    // One archive header with space-padded fields: the member name, its date 1500000000, owner,
    // group, mode and size. The size 2 covers the "m\n" that follows, so changing the contents
    // means changing that field too.
    std::fputs("!<arch>\nm.o/            1500000000  0     0     644     2         `\nm\n", stream);
    std::fclose(stream);
  }
};

TEST_F(SearchLookupTest, FoundThroughVpathKeepsItsName) {
  touch("src/a.c");
  read("VPATH = src\n");
  graph::build_search_paths();
  graph::file_node* file = enter("a.c");
  // Without the search, only the plain name is tried. The absent answer must not stop the next
  // call, on the same node, from searching.
  EXPECT_EQ(graph::ts_absent, lookup_mtime(file, false));
  graph::timestamp time = lookup_mtime(file, true);
  EXPECT_GT(time, graph::ts_very_old);
  file = graph::follow_renames(file);
  EXPECT_STREQ("a.c", file->name);
  // The name stays as written in the makefile, while hname carries the path where the file was
  // found.
  EXPECT_STREQ("src/a.c", file->hname);
  EXPECT_EQ(time, file->known_mtime);
}

TEST_F(SearchLookupTest, FoundInGpathTakesThePath) {
  touch("src/a.c");
  read("VPATH = src\nGPATH = src\n");
  graph::build_search_paths();
  graph::file_node* file = enter("a.c");
  EXPECT_GT(lookup_mtime(file, true), graph::ts_very_old);
  file = graph::follow_renames(file);
  EXPECT_STREQ("src/a.c", file->name);
  EXPECT_STREQ("src/a.c", file->hname);
}

TEST_F(SearchLookupTest, Members) {
  write_archive("lib.a");
  graph::file_node* member = enter("lib.a(m.o)");
  // The time comes from the header's date, which has whole seconds only, hence the low_res_time
  // mark.
  EXPECT_EQ(graph::timestamp_from_seconds("x", 1500000000, 0), lookup_mtime(member, true));
  EXPECT_TRUE(member->low_res_time);
  EXPECT_EQ(graph::ts_absent, lookup_mtime(enter("lib.a(none.o)"), true));
  // A member of a missing archive is absent and nothing is stored for it.
  graph::file_node* orphan = enter("none.a(m.o)");
  EXPECT_EQ(graph::ts_absent, lookup_mtime(orphan, true));
  EXPECT_EQ(graph::ts_unknown, orphan->known_mtime);
}

TEST_F(SearchLookupTest, MemberOfAnArchiveFoundElsewhere) {
  // write_archive makes no directories, so this touch has to bring lib into being first.
  touch("lib/x");
  write_archive("lib/libm.a");
  read("VPATH = lib\n");
  graph::build_search_paths();
  graph::file_node* member = enter("libm.a(m.o)");
  EXPECT_EQ(graph::timestamp_from_seconds("x", 1500000000, 0), lookup_mtime(member, true));
  member = graph::follow_renames(member);
  EXPECT_STREQ("libm.a(m.o)", member->name);
  // The archive part alone is searched for, and the member is put back around the path found:
  // libm.a becomes lib/libm.a, giving lib/libm.a(m.o).
  EXPECT_STREQ("lib/libm.a(m.o)", member->hname);
}

}  // namespace
}  // namespace update
