// Times taken ahead while reading: what the walk gets from a probe is what a
// status call of its own would give, once, and only while nothing this
// process did may have changed the file system.
// (A symbolic link loop gives a status error other than "absent".)
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "graph/recipe.h"
#include "graph/time_prefetch.h"
#include "graph_fixture.h"
#include "platform/background_thread.h"
#include "platform/dir_list.h"
#include "run/fs_changes.h"

namespace graph {
namespace {

using TimePrefetchTest = GraphTest;

// Enough names for the threads to start; every third exists, one is a loop.
// A probe the threads did not reach yet sends the walk to the disk; one that
// answers gives what the walk's own status call would.
TEST_F(TimePrefetchTest, ProbesAnswerLikeTheirOwnStatusOnce) {
  test_support::scratch_dir dir("prefetch", true);
  ASSERT_EQ(0, symlink("loop", "loop"));
  start_time_prefetch();
  std::vector<file_node*> files;
  for (int i = 0; i < 600; ++i) {
    const std::string name = "f" + std::to_string(i);
    if (i % 3 == 0) test_support::write_file(name);
    files.push_back(add(name.c_str()));
  }
  files.push_back(add("loop"));
  stop_time_prefetch();

  for (file_node* file : files) {
    SCOPED_TRACE(file->name);
    platform::file_time own;
    const int own_error = platform::file_mtime(file->name, &own) == 0 ? 0 : errno;
    platform::file_time time;
    int error = -1;
    if (take_prefetched_time(file, &time, &error)) {
      EXPECT_EQ(own_error, error);
      if (error == 0) {
        EXPECT_EQ(own.seconds, time.seconds);
        EXPECT_EQ(own.nanoseconds, time.nanoseconds);
      }
    }
    EXPECT_FALSE(take_prefetched_time(file, &time, &error));
  }
}

// A probe taken before a change of the file system, or for a name the entry
// no longer has, sends the walk to the disk.
TEST_F(TimePrefetchTest, ChangesAndRenamesDropProbes) {
  test_support::scratch_dir dir("prefetch", true);
  start_time_prefetch();
  file_node* kept = add("kept");
  file_node* renamed = add("old-name");
  stop_time_prefetch();
  renamed->name = core::intern_string("new-name");
  platform::file_time time;
  int error = 0;
  EXPECT_FALSE(take_prefetched_time(renamed, &time, &error));
  run::note_fs_change();
  EXPECT_FALSE(take_prefetched_time(kept, &time, &error));
  // Files entered while prefetching is off have no probe.
  EXPECT_FALSE(take_prefetched_time(add("later"), &time, &error));
}

// The entries of `dir` as a stream gives them, sorted.
std::vector<std::string> entries_of(const char* dir) {
  std::vector<std::string> names;
  platform::dir_stream* stream = platform::open_dir_stream(dir);
  if (stream == nullptr) return names;
  while (const char* entry = platform::read_dir_stream(stream)) names.emplace_back(entry);
  platform::close_dir_stream(stream);
  std::sort(names.begin(), names.end());
  return names;
}

// The names a listing read ahead holds, sorted.
std::vector<std::string> names_of(const listing_ahead& ahead) {
  std::vector<std::string> names;
  const char* entry = ahead.names.data();
  for (size_t i = 0; i < ahead.count; ++i, entry += std::strlen(entry) + 1) names.emplace_back(entry);
  std::sort(names.begin(), names.end());
  return names;
}

// Names enough for the threads to start, in "src" (sources, no recipe) and
// "out" (each with a recipe); the reading ends with them.
void enter_tree_and_stop(recipe* commands) {
  start_time_prefetch();
  for (int i = 0; i < 300; ++i) {
    const std::string source = "src/s" + std::to_string(i) + ".c";
    test_support::write_file(source);
    file_add(core::intern_string(source.c_str()));
    file_add(core::intern_string(("out/t" + std::to_string(i) + ".o").c_str()))->recipe = commands;
  }
  file_add(core::intern_string("gone/missing.c"));
  stop_time_prefetch();
}

// Once the makefiles are read, the directories of the files without a
// recipe are read ahead; a listing taken ahead holds what the directory
// holds, answers once, and the directories of targets with recipes are left
// alone.
TEST_F(TimePrefetchTest, ListingsOfFilesWithoutRecipesAreReadOnce) {
  test_support::scratch_dir dir("prefetch", true);
  test_support::make_dirs("out");
  recipe commands;
  enter_tree_and_stop(&commands);
  // The threads may or may not have come to them: what was read must be right.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(nullptr, take_prefetched_listing("out"));
  if (const std::unique_ptr<listing_ahead> gone = take_prefetched_listing("gone")) {
    EXPECT_NE(0, gone->status_error);
  }
  const std::unique_ptr<listing_ahead> ahead = take_prefetched_listing("src");
  if (ahead != nullptr) {
    ASSERT_EQ(0, ahead->status_error);
    ASSERT_TRUE(ahead->opened);
    EXPECT_FALSE(ahead->read_failed);
    platform::dir_identity own;
    ASSERT_EQ(0, platform::dir_identity_of("src", &own));
    EXPECT_EQ(own.inode, ahead->identity.inode);
    EXPECT_EQ(own.mtime_nanoseconds, ahead->identity.mtime_nanoseconds);
    EXPECT_EQ(entries_of("src"), names_of(*ahead));
  }
  EXPECT_EQ(nullptr, take_prefetched_listing("src"));
}

// While the makefiles are read, the directories of a recipe's prerequisites
// without a recipe of their own are read ahead at once.
TEST_F(TimePrefetchTest, ListingsOfARecipesPrerequisitesAreReadDuringTheReading) {
  if (platform::processor_count() < 2) GTEST_SKIP() << "no thread reads ahead on one processor";
  test_support::scratch_dir dir("prefetch", true);
  test_support::make_dirs("made");
  recipe commands;
  start_time_prefetch();
  for (int i = 0; i < 300; ++i) add(("early/f" + std::to_string(i)).c_str());
  test_support::write_file("src/a.c");
  add("made/m.o")->recipe = &commands;
  file_node* target = rule("out/a.o", "src/a.c made/m.o");
  target->recipe = &commands;
  queue_listings_of(target->prereqs);
  // More names wake a thread that sleeps; it has long taken them by then.
  for (int i = 0; i < 100; ++i) add(("late/f" + std::to_string(i)).c_str());
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(nullptr, take_prefetched_listing("made"));
  const std::unique_ptr<listing_ahead> ahead = take_prefetched_listing("src");
  stop_time_prefetch();
  ASSERT_NE(nullptr, ahead);
  EXPECT_EQ(entries_of("src"), names_of(*ahead));
  EXPECT_EQ(nullptr, take_prefetched_listing("src"));
}

// A listing read ahead is taken in as the system's stream would be: a look-up
// that finds the directory's first entry leaves the rest for later, so what
// the cache holds (and -p prints) does not depend on the threads' timing.
TEST_F(TimePrefetchTest, ListingReadAheadIsTakenInAsItWouldBeRead) {
  test_support::scratch_dir dir("prefetch", true);
  recipe commands;
  enter_tree_and_stop(&commands);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  platform::dir_stream* stream = platform::open_dir_stream("src");
  ASSERT_NE(nullptr, stream);
  const std::string first = platform::read_dir_stream(stream);
  platform::close_dir_stream(stream);
  EXPECT_TRUE(dir_has_file("src", first.c_str()));
  dir_listing* listing = find_dir("src")->contents;
  EXPECT_TRUE(listing_half_read(listing));
  EXPECT_EQ(1u, listing->listed_names.item_count);
  EXPECT_TRUE(dir_has_file("src", "s299.c"));
  EXPECT_FALSE(dir_has_file("src", "none.c"));
  EXPECT_FALSE(listing_half_read(listing));
}

// A listing read ahead of something this process did that may have changed
// the file system is not used: the directory cache reads the directory
// again and sees the file made since.
TEST_F(TimePrefetchTest, ListingReadBeforeAChangeIsReadAgain) {
  test_support::scratch_dir dir("prefetch", true);
  recipe commands;
  enter_tree_and_stop(&commands);
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  test_support::write_file("src/made.c");
  run::note_fs_change();
  EXPECT_TRUE(dir_has_file("src", "made.c"));
  EXPECT_TRUE(dir_has_file("src", "s299.c"));
}

}  // namespace
}  // namespace graph
