// Removing intermediate files at the end of a run, in a temporary directory.
#include <cstdio>
#include <functional>
#include <memory>

#include "graph/intermediate_files.h"
#include "graph_fixture.h"
#include "platform/paths.h"
#include "run/settings.h"

namespace graph {
namespace {

// Runs remove_intermediate_files over file-table entries backed by real files, and checks which
// files vanish and what reaches stdout and stderr. Each test gets a scratch directory of its own;
// intermediate() writes a file there and enters it in the table in a state that qualifies it for
// removal, and exists() looks at the disk afterwards. The removal is handed no list and finds its
// candidates in the file table, so entries left from an earlier case would take part in the next.
class IntermediateFilesTest : public GraphTest {
 protected:
  void SetUp() override {
    GraphTest::SetUp();
    scratch = std::make_unique<test_support::scratch_dir>("graph");
    dir = scratch->path();
    // With an empty path the files would land in the root directory, as "/i.o". A fatal failure
    // here keeps the test body from running.
    ASSERT_NE("", dir);
  }
  void TearDown() override {
    scratch.reset();
    GraphTest::TearDown();
  }

  // An intermediate entry made in this run, whose file exists.
  file_node* intermediate(const char* base) {
    std::string path = dir + "/" + base;
    test_support::write_file(path);
    file_node* entry = add(path.c_str());
    entry->is_intermediate = true;
    entry->remake_status = status_success;
    return entry;
  }
  static bool exists(const file_node* file) { return platform::path_exists(file->name); }

  std::unique_ptr<test_support::scratch_dir> scratch;
  std::string dir;
};

TEST_F(IntermediateFilesTest, WhichFilesGoAndWhatIsPrinted) {
  struct Case {
    const char* what;
    std::function<void(file_node*)> setup;
    bool on_signal;
    bool gone;        // absent afterwards
    const char* out;  // "@" stands for the file's name
    const char* err;
  };
  // Each row starts from an entry that would be removed and changes what its title says. A failed
  // remake still leads to removal, while status_none does not. Under just_print the "rm" line
  // appears but the file stays; on a signal the message goes to stderr instead, and with
  // just_print as well there is neither message nor deletion.
  const Case cases[] = {
      {"made", [](file_node*) {}, false, true, "rm @\n", ""},
      {"never started", [](file_node* f) { f->remake_status = status_none; }, false, false, "", ""},
      {"failed", [](file_node* f) { f->remake_status = status_failed; }, false, true, "rm @\n", ""},
      {"precious", [](file_node* f) { f->is_precious = true; }, false, false, "", ""},
      {"precious but optional", [](file_node* f) { f->is_precious = f->missing_ok = true; }, false, true, "",
       ""},
      {"secondary", [](file_node* f) { f->is_secondary = true; }, false, false, "", ""},
      {"command line", [](file_node* f) { f->from_command_line = true; }, false, false, "", ""},
      {"not intermediate", [](file_node* f) { f->is_intermediate = false; }, false, false, "", ""},
      {"already gone", [](file_node* f) { std::remove(f->name); }, false, true, "", ""},
      {"silent", [](file_node*) { run::settings.silent = true; }, false, true, "", ""},
      {"just print", [](file_node*) { run::settings.just_print = true; }, false, false, "rm @\n", ""},
      {"question", [](file_node*) { run::settings.question = true; }, false, false, "", ""},
      {"touch", [](file_node*) { run::settings.touch = true; }, false, false, "", ""},
      {"all secondary", [](file_node*) { all_files_secondary = true; }, false, false, "", ""},
      {"debug", [](file_node*) { run::settings.debug_mask = run::debug_basic; }, false, true,
       "Removing intermediate files...\nrm @\n", ""},
      {"signal", [](file_node*) {}, true, true, "", "qormake: *** Deleting intermediate file '@'\n"},
      {"signal under -n", [](file_node*) { run::settings.just_print = true; }, true, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The setups change global settings as well as the entry, so both resets come before the new
    // entry is made; otherwise "silent" would still hold in the "just print" row.
    reset_file_table_for_tests();
    driver::reset_options_for_tests();
    file_node* file = intermediate("i.o");
    c.setup(file);
    std::string out;
    std::string err;
    {
      // The text is copied out while the capture is alive, and the block ends it before the checks
      // below report anything.
      output_test::capture_streams streams;
      remove_intermediate_files(c.on_signal);
      out = streams.out();
      err = streams.err();
    }
    // Replaces the first "@" only: "rm @\n" becomes "rm <dir>/i.o\n", and a text without "@" is
    // compared as it stands.
    auto with_name = [&](std::string text) {
      size_t at = text.find('@');
      if (at != std::string::npos) text.replace(at, 1, file->name);
      return text;
    };
    EXPECT_EQ(with_name(c.out), out);
    EXPECT_EQ(with_name(c.err), err);
    EXPECT_EQ(!c.gone, exists(file));
  }
}

TEST_F(IntermediateFilesTest, SeveralFilesShareOneLine) {
  intermediate("x.o");
  intermediate("y.o");
  std::string want = "rm";
  // The names come in the order of the table's slots, not of their creation, so the expected line
  // is built from the same walk.
  for (const file_node* file : slot_order()) want += std::string(" ") + file->name;
  output_test::capture_streams streams;
  remove_intermediate_files(false);
  EXPECT_EQ(want + "\n", streams.out());
}

TEST_F(IntermediateFilesTest, AFailedDeletionIsReported) {
  std::string path = dir + "/sub";
  // Writing "sub/keep" makes "sub" a directory with something in it, so unlinking the entry's path
  // fails.
  ASSERT_TRUE(test_support::write_file(path + "/keep"));
  file_node* entry = add(path.c_str());
  entry->is_intermediate = true;
  entry->remake_status = status_success;
  output_test::capture_streams streams;
  remove_intermediate_files(false);
  // The "rm" line is expected even though the deletion fails.
  EXPECT_EQ("rm " + path + "\n", streams.out());
  // Position 0 ties the message to the start of stderr; the system's reason after the last colon
  // is left open because its wording varies.
  EXPECT_EQ(0u, streams.err().find("qormake: unlink: " + path + ": "));
}

}  // namespace
}  // namespace graph
