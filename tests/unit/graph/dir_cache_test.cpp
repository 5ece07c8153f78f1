// The directory cache: path splitting, listings read once and again when the
// directory changes, impossible marks, the glob hooks and the print.
#include <algorithm>
#include <string>
#include <vector>

#include "core/glob.h"
#include "graph/dir_cache.h"
#include "graph/dir_cache_paths_internal.h"
#include "implicit_fixture.h"

namespace graph {
namespace {

using DirCacheTest = ImplicitTest;

TEST_F(DirCacheTest, SplitPath) {
  struct Case {
    const char* path;
    const char* dir;
    const char* file;
  };
  const Case cases[] = {
      {"foo", ".", "foo"}, {"/foo", "/", "foo"}, {"a/b/c", "a/b", "c"},
      {"a/", "a", ""},     {"a//b", "a/", "b"},  {"./x", ".", "x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    split_path parts(c.path);
    EXPECT_STREQ(c.dir, parts.dir());
    EXPECT_STREQ(c.file, parts.file);
  }
}

TEST_F(DirCacheTest, PresenceFromListings) {
  touch("a.c");
  touch("sub/b.c");
  EXPECT_TRUE(file_present("a.c"));
  EXPECT_TRUE(file_present("./a.c"));
  EXPECT_TRUE(file_present("sub/b.c"));
  EXPECT_TRUE(file_present("sub/"));  // the directory itself
  EXPECT_FALSE(file_present("A.c"));  // no case folding
  EXPECT_FALSE(file_present("nowhere/x"));
  EXPECT_TRUE(file_present((dir_ + "/sub/b.c").c_str()));
}

// A file made right after a directory was read (within the same second)
// must be seen: the listing is re-read when the full-resolution time moved.
TEST_F(DirCacheTest, FileMadeAfterReadingIsSeen) {
  touch("one");
  EXPECT_FALSE(file_present("two"));
  make_file("two");
  EXPECT_TRUE(file_present("two"));
  touch("sub/x");
  EXPECT_FALSE(file_present("sub/y"));
  make_file("sub/y");
  EXPECT_TRUE(file_present("sub/y"));
}

// A listing left half read (its stream opened before the file was made)
// is looked at again before a miss is answered.
TEST_F(DirCacheTest, HalfReadListingSeesNewFile) {
  for (int i = 0; i < 200; ++i) touch("many/f" + std::to_string(i));
  dir_record* record = find_dir("many");
  ASSERT_NE(nullptr, record->contents);
  // "." comes first in a listing: after it the stream has buffered the
  // names that exist now, not the one made next.
  EXPECT_TRUE(file_present("many/."));
  ASSERT_NE(nullptr, record->contents->open_stream);
  make_file("many/late");
  EXPECT_TRUE(file_present("many/late"));
  EXPECT_FALSE(file_present("many/never"));
  EXPECT_EQ(nullptr, record->contents->open_stream);
}

// One directory reached by several names has one listing, so a mark made
// through one name holds through the others.
TEST_F(DirCacheTest, OneListingPerDirectory) {
  touch("sub/x");
  dir_record* plain = find_dir("sub");
  dir_record* slashed = find_dir("sub/");
  dir_record* absolute = find_dir((dir_ + "/sub").c_str());
  EXPECT_NE(plain, slashed);
  EXPECT_EQ(plain->contents, slashed->contents);
  EXPECT_EQ(plain->contents, absolute->contents);
  mark_impossible("sub/gone.c");
  EXPECT_TRUE(is_impossible("sub//gone.c"));
  EXPECT_TRUE(is_impossible((dir_ + "/sub/gone.c").c_str()));
}

TEST_F(DirCacheTest, ImpossibleMarks) {
  touch("here.c");
  EXPECT_FALSE(is_impossible("nothing.c"));
  // Marked before the listing was read to its end: the listing corrects it.
  mark_impossible("here.c");
  EXPECT_FALSE(file_present("absent"));
  EXPECT_FALSE(is_impossible("here.c"));
  EXPECT_TRUE(file_present("here.c"));
  // Marked after a complete read: the mark stays, even across re-reads.
  mark_impossible("late.c");
  make_file("late.c");
  EXPECT_FALSE(file_present("late.c"));
  EXPECT_TRUE(is_impossible("late.c"));
  // A directory that does not exist can still hold marks.
  mark_impossible("nodir/x.c");
  EXPECT_TRUE(is_impossible("nodir/x.c"));
  EXPECT_FALSE(file_present("nodir/x.c"));
}

// A directory removed after it was listed: misses stay misses, names seen
// before stay known (the cache never forgets), nothing fails.
TEST_F(DirCacheTest, DirectoryVanishes) {
  touch("gone/x.c");
  EXPECT_FALSE(file_present("gone/y.c"));
  test_support::remove_tree("gone");
  EXPECT_FALSE(file_present("gone/z.c"));
  EXPECT_TRUE(file_present("gone/x.c"));
  // A new directory of the same name is read again through the same path.
  make_file("gone/z.c");
  EXPECT_TRUE(file_present("gone/z.c"));
}

TEST_F(DirCacheTest, AtMostTenHalfReadListings) {
  for (int i = 0; i < 10; ++i) touch("d" + std::to_string(i) + "/f");
  for (int i = 0; i < 10; ++i) find_dir(("d" + std::to_string(i)).c_str());
  EXPECT_EQ(9u, open_listing_streams);
  EXPECT_EQ(nullptr, find_dir("d9")->contents->open_stream);
  EXPECT_NE(nullptr, find_dir("d8")->contents->open_stream);
}

TEST_F(DirCacheTest, GlobReadsThroughTheCache) {
  touch("src/a.c");
  touch("src/b.c");
  touch("src/c.h");
  mark_impossible("src/zz.c");
  core::glob_state state;
  setup_glob_hooks(&state);
  ASSERT_EQ(core::glob_success, core::glob("src/*.c", &state));
  std::vector<std::string> got = state.paths;
  std::sort(got.begin(), got.end());
  EXPECT_EQ((std::vector<std::string>{"src/a.c", "src/b.c"}), got);
  EXPECT_EQ(nullptr, find_dir("src")->contents->open_stream);
  make_file("src/d.c");
  ASSERT_EQ(core::glob_success, core::glob("src/d.*", &state));
  EXPECT_EQ((std::vector<std::string>{"src/d.c"}), state.paths);
}

TEST_F(DirCacheTest, Print) {
  touch("f1");
  touch("f2");
  touch("plain");
  EXPECT_TRUE(file_present("f1"));
  EXPECT_FALSE(file_present("f3"));
  mark_impossible("f4");
  EXPECT_FALSE(file_present("missing/x"));
  EXPECT_FALSE(file_present("plain/x"));  // a file taken for a directory: cannot be opened
  output_test::capture_streams streams;
  print_dir_table();
  const std::string out = streams.out();
  const dir_listing* dot = find_dir(".")->contents;
  const std::string mtime = std::to_string(static_cast<int>(dot->mtime_seconds));
  EXPECT_NE(std::string::npos, out.find("\n# Directories\n\n"));
  EXPECT_NE(std::string::npos,
            out.find("# . (key " + dir_ + ", mtime " + mtime + "): 5 files, 1 impossibilities.\n"));
  EXPECT_NE(std::string::npos, out.find("# missing: could not be stat'd.\n"));
  EXPECT_NE(std::string::npos, out.find("# plain (key " + dir_ + "/plain, mtime "));
  EXPECT_NE(std::string::npos, out.find("): could not be opened.\n"));
  EXPECT_NE(std::string::npos, out.find("\n# 5 files, 1 impossibilities in 3 directories.\n"));
}

}  // namespace
}  // namespace graph
