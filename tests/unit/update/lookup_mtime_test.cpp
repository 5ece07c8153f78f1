// Modification-time look-up and touching on real files.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "../graph/graph_fixture.h"
#include "../support/scratch.h"
#include "core/string_cache.h"
#include "platform/file_time.h"
#include "platform/library_dirs.h"
#include "run/settings.h"
#include "update/lookup_mtime.h"

namespace update {
namespace {

class LookupMtimeTest : public graph::GraphTest {
 protected:
  // A path under the test's own temporary directory, with nothing there.
  std::string temp_path(const char* leaf) const { return scratch_ / leaf; }
  // Dates `path` (the file itself, not a link to it) an hour back.
  static void date_an_hour_back(const std::string& path) {
    namespace fs = std::filesystem;
    fs::last_write_time(path, fs::file_time_type::clock::now() - std::chrono::hours(1));
  }
  static void write_file(const std::string& path, const char* text) {
    FILE* stream = std::fopen(path.c_str(), "wb");
    ASSERT_NE(stream, nullptr);
    std::fputs(text, stream);
    std::fclose(stream);
  }
  static std::string read_file(const std::string& path) {
    std::string text;
    FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr) return text;
    for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
    std::fclose(stream);
    return text;
  }
  static long file_size(const std::string& path) {
    FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr) return -1;
    std::fseek(stream, 0, SEEK_END);
    long size = std::ftell(stream);
    std::fclose(stream);
    return size;
  }

  test_support::scratch_dir scratch_{"lookup"};
};

TEST_F(LookupMtimeTest, MissingFileIsAbsentAndStored) {
  std::string path = temp_path("missing");
  graph::file_node* file = add(path.c_str());
  EXPECT_EQ(lookup_mtime(file, false), graph::ts_absent);
  EXPECT_EQ(file->known_mtime, graph::ts_absent);
}

TEST_F(LookupMtimeTest, ExistingIntermediateLosesTheMark) {
  std::string path = temp_path("intermediate");
  FILE* stream = std::fopen(path.c_str(), "w");
  ASSERT_NE(stream, nullptr);
  std::fclose(stream);
  graph::file_node* file = add(path.c_str());
  file->is_intermediate = true;
  graph::timestamp time = lookup_mtime(file, true);
  EXPECT_GT(time, graph::ts_very_old);
  EXPECT_EQ(file->known_mtime, time);
  EXPECT_FALSE(file->is_intermediate);
  std::remove(path.c_str());
}

TEST_F(LookupMtimeTest, TouchingCreatesAndKeepsEmptyFilesEmpty) {
  std::string path = temp_path("touched");
  const char* step = nullptr;
  ASSERT_EQ(platform::touch_file(path.c_str(), &step), 0);
  EXPECT_EQ(file_size(path), 0);
  ASSERT_EQ(platform::touch_file(path.c_str(), &step), 0);
  EXPECT_EQ(file_size(path), 0);
  EXPECT_NE(path_mtime(path.c_str()), graph::ts_absent);
  std::remove(path.c_str());
}

TEST_F(LookupMtimeTest, TouchingRenewsTheTimeAndKeepsTheContents) {
  std::string path = temp_path("kept");
  write_file(path, "abc");
  date_an_hour_back(path);
  graph::timestamp before = path_mtime(path.c_str());
  const char* step = nullptr;
  ASSERT_EQ(platform::touch_file(path.c_str(), &step), 0);
  EXPECT_GT(path_mtime(path.c_str()), before);
  EXPECT_EQ(read_file(path), "abc");
  std::remove(path.c_str());
}

// Two files a microsecond apart keep that distance: times are not cut to
// whole seconds (a multiple of 100 ns, the finest Windows keeps).
TEST_F(LookupMtimeTest, TimesKeepTheirSubSecondPart) {
  namespace fs = std::filesystem;
  std::string early = temp_path("early");
  std::string late = temp_path("late");
  write_file(early, "a");
  write_file(late, "b");
  fs::file_time_type when = fs::file_time_type::clock::now() - std::chrono::hours(1);
  fs::last_write_time(early, when);
  fs::last_write_time(late, when + std::chrono::microseconds(1));
  if (fs::last_write_time(late) == fs::last_write_time(early)) {
    GTEST_SKIP() << "the C++ library sets whole seconds here";  // the Windows runtime's utime
  }
  EXPECT_EQ(path_mtime(late.c_str()) - path_mtime(early.c_str()), graph::timestamp{1000});
  std::remove(early.c_str());
  std::remove(late.c_str());
}

TEST_F(LookupMtimeTest, TouchingAFileInAMissingDirectoryFailsAtOpen) {
  std::string path = temp_path("nodir") + "/leaf";
  const char* step = nullptr;
  EXPECT_EQ(platform::touch_file(path.c_str(), &step), -1);
  EXPECT_STREQ(step, "open");
}

// -L: a link made now to a file dated an hour back is judged by the link;
// without -L by the file.  The chain a -> dir/b -> ../real resolves each
// relative target from the directory of its link.
TEST_F(LookupMtimeTest, CheckSymlinksTakesTheLatestTimeAlongTheChain) {
  namespace fs = std::filesystem;
  if (!platform::symbolic_links_supported()) GTEST_SKIP() << "no symbolic links here";
  std::string root = temp_path("links");
  fs::remove_all(root);
  fs::create_directories(root + "/dir");
  write_file(root + "/real", "x");
  date_an_hour_back(root + "/real");
  fs::create_symlink("../real", root + "/dir/b");
  fs::create_symlink("dir/b", root + "/a");
  std::string link = root + "/a";

  graph::timestamp target_time = path_mtime((root + "/real").c_str());
  EXPECT_EQ(path_mtime(link.c_str()), target_time);
  run::settings.check_symlinks = true;
  EXPECT_GT(path_mtime(link.c_str()), target_time);
  EXPECT_EQ(path_mtime((root + "/real").c_str()), target_time);
  // A dangling link has no time even under -L.
  fs::remove(root + "/real");
  EXPECT_EQ(path_mtime(link.c_str()), graph::ts_absent);
  run::settings.check_symlinks = false;
  fs::remove_all(root);
}

// The classic directories first, the current directory last.
TEST(LibraryDirs, StartWithTheClassicPairAndEndWithTheCurrentDirectory) {
  std::vector<std::string> dirs;
  for (const char* const* dir = platform::library_dirs(); *dir != nullptr; ++dir) dirs.push_back(*dir);
  ASSERT_GE(dirs.size(), 3u);
  EXPECT_EQ(dirs[0], "/lib");
  EXPECT_EQ(dirs[1], "/usr/lib");
  EXPECT_EQ(dirs.back(), ".");
}

}  // namespace
}  // namespace update
