// The targets of running jobs as the last-resort clean-up sees them: what it
// deletes, what it keeps, and the line it writes for each deletion.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>
#include <string>

#include "../graph/graph_fixture.h"
#include "exec/jobs.h"
#include "exec/unfinished_targets_internal.h"

namespace exec {
namespace {

// Checks the last-resort deletion of targets whose jobs are still running, using real files in a
// scratch directory. A test records what was known of a target before its job, puts the job under
// watch, writes the file as the job would, and then captures the report of the deletion. Whether a
// file goes depends on the difference between the recorded time and the file on disk, so the
// recorded time has to be set first. Ending the watch takes a job's targets out of reach of the
// deletion.
class UnfinishedTargetsTest : public graph::GraphTest {
 protected:
  void SetUp() override {
    graph::GraphTest::SetUp();
    run::self_name = "qormake";
  }
  void TearDown() override {
    // One test raises the nesting level, which shows up in the message prefix, so it goes back to
    // 0 for the tests that follow.
    run::nesting_level = 0;
    graph::GraphTest::TearDown();
  }
  // What delete_unfinished_targets writes on standard error.
  static std::string last_resort_report() {
    output_test::capture_streams capture;
    delete_unfinished_targets();
    return capture.err();
  }
  // A file dated `seconds` after the epoch, as an earlier run left it.
  static void old_file(const std::string& path, time_t seconds) {
    ASSERT_TRUE(test_support::write_file(path, "old\n"));
    // The first entry is the access time and the second the modification time; both get the same
    // whole second.
    struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ASSERT_EQ(0, utimensat(AT_FDCWD, path.c_str(), times, 0));
  }
};

TEST_F(UnfinishedTargetsTest, DeletesOnlyWhatTheJobChanged) {
  test_support::scratch_dir dir("unfinished", true);
  struct Case {
    const char* name;
    bool existed;    // there before the job started
    bool rewritten;  // written by the job
    bool precious;
    bool phony;
    bool deleted;
  };
  const Case cases[] = {
      {"made", false, true, false, false, true},       {"rewritten", true, true, false, false, true},
      {"untouched", true, false, false, false, false}, {"not_made", false, false, false, false, false},
      {"precious", false, true, true, false, false},   {"phony", false, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    graph::file_node* file = add(c.name);
    file->is_precious = c.precious;
    file->is_phony = c.phony;
    // The recorded time stands for the same 1000 seconds that old_file gives the file. That is why
    // "untouched" counts as unchanged and stays, while "rewritten" gets a current date and goes.
    file->known_mtime = c.existed ? graph::ts_min + 1000 : graph::ts_absent;
    if (c.existed) old_file(c.name, 1000);
    job_child job;
    job.target_file = file;
    watch_job_targets(&job);
    if (c.rewritten) {
      ASSERT_TRUE(test_support::write_file(c.name, "partial\n"));
    }
    std::string report = last_resort_report();
    // Rows that delete nothing would otherwise still have their job under watch when the next row
    // asks for its report.
    unwatch_job_targets(&job);
    struct stat info;
    // A file can be on disk at the end only if it was there before or the job wrote it. "not_made"
    // is neither, so it must be missing although nothing was deleted.
    bool there = c.existed || c.rewritten;
    EXPECT_EQ(there && !c.deleted, stat(c.name, &info) == 0);
    EXPECT_EQ(c.deleted ? "qormake: *** Deleting file '" + std::string(c.name) + "'\n" : "", report);
  }
}

TEST_F(UnfinishedTargetsTest, AlsoMadeFilesNameTheirJobAndEachIsDeletedOnce) {
  test_support::scratch_dir dir("unfinished", true);
  run::nesting_level = 2;
  graph::file_node* file = add("main");
  graph::file_node* also = add("side");
  // With both recorded as absent, a file found on disk under either name counts as the job's work.
  file->known_mtime = also->known_mtime = graph::ts_absent;
  graph::prereq link;
  link.file = also;
  file->also_makes = &link;
  job_child job;
  job.target_file = file;
  watch_job_targets(&job);
  ASSERT_TRUE(test_support::write_file("main", "partial\n"));
  ASSERT_TRUE(test_support::write_file("side", "partial\n"));
  std::string report = last_resort_report();
  // The file is back and still differs from its recorded absence, so a second deletion would take
  // it if the first had not dropped the target. The joined report must therefore hold just the two
  // lines of the first call.
  ASSERT_TRUE(test_support::write_file("main", "again\n"));
  report += last_resort_report();
  // Level 2 gives the "[2]" prefix. The line for the side file also names the job's main target,
  // since its own name does not tell which job made it.
  EXPECT_EQ("qormake[2]: *** Deleting file 'main'\nqormake[2]: *** [main] Deleting file 'side'\n", report);
  EXPECT_EQ("again\n", test_support::read_file("main"));
}

TEST_F(UnfinishedTargetsTest, AJobThatEndedIsForgotten) {
  test_support::scratch_dir dir("unfinished", true);
  graph::file_node* file = add("done");
  file->known_mtime = graph::ts_absent;
  job_child job;
  job.target_file = file;
  watch_job_targets(&job);
  ASSERT_TRUE(test_support::write_file("done", "complete\n"));
  // The file looks just like one that would be deleted, absent before and present now; ending the
  // watch is what saves it.
  unwatch_job_targets(&job);
  EXPECT_EQ("", last_resort_report());
  EXPECT_EQ("complete\n", test_support::read_file("done"));
}

}  // namespace
}  // namespace exec
