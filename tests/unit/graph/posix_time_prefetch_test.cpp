// Times taken ahead while reading: what the walk gets from a probe is what a
// status call of its own would give, once, and only while nothing this
// process did may have changed the file system.
// (A symbolic link loop gives a status error other than "absent".)
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "graph/time_prefetch.h"
#include "graph_fixture.h"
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

}  // namespace
}  // namespace graph
