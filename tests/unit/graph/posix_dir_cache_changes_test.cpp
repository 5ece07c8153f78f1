// When the directory cache looks at the disk again: a miss in a listing read
// to its end is answered from memory until something this process did may
// have changed the file system, and looked up again after each such thing.
// (Commands here are written for /bin/sh.)
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/alloc.h"
#include "exec/shell_choice.h"
#include "graph/dir_cache.h"
#include "graph/file_table.h"
#include "implicit_fixture.h"
#include "qormake/qormake.h"
#include "update/touch_target_internal.h"
#include "vars/expand.h"
#include "vars/function_table.h"
#include "vars/variables.h"

namespace graph {
namespace {

using DirCacheChangesTest = ImplicitTest;

// A file made behind the run's back stays unseen until the count moves: no
// directory status is taken for a miss while nothing changed.
TEST_F(DirCacheChangesTest, MissWithoutChangeAsksNothing) {
  touch("here");
  EXPECT_FALSE(file_present("late"));
  const dir_listing* listing = find_dir(".")->contents;
  const uint64_t checked = listing->checked_at;
  touch("late");
  EXPECT_FALSE(file_present("late"));
  EXPECT_FALSE(file_present("other"));
  EXPECT_EQ(checked, listing->checked_at);
  run::note_fs_change();
  EXPECT_TRUE(file_present("late"));
  EXPECT_NE(checked, listing->checked_at);
}

// A directory its listed parent does not hold is missing without a status
// call of its own, until the count moves.
TEST_F(DirCacheChangesTest, SubdirectoryMissingFromListedParent) {
  touch("src/x.c");
  EXPECT_TRUE(file_present("src/x.c"));
  settle_listing(find_dir("src")->contents);
  ASSERT_TRUE(test_support::make_dirs("src/RCS"));
  ASSERT_TRUE(test_support::make_dirs("src/SCCS"));
  EXPECT_EQ(nullptr, find_dir("src/RCS")->contents);
  run::note_fs_change();
  EXPECT_NE(nullptr, find_dir("src/SCCS")->contents);
}

// What the cache tells without reading: "absent" only where file_present
// would answer false without looking at the disk.
TEST_F(DirCacheChangesTest, PresenceKnownWithoutReading) {
  touch("here");
  touch("sub/x");
  EXPECT_EQ(known_presence::unknown, presence_known("here"));  // never asked about "."
  EXPECT_TRUE(file_present("here"));
  EXPECT_FALSE(file_present("missing"));  // reads the listing to its end
  mark_impossible("gone.c");
  EXPECT_EQ(known_presence::present, presence_known("here"));
  EXPECT_EQ(known_presence::impossible, presence_known("gone.c"));
  EXPECT_EQ(known_presence::absent, presence_known("other"));
  EXPECT_EQ(known_presence::unknown, presence_known("lib.a(m.o)"));
  run::note_fs_change();
  EXPECT_EQ(known_presence::unknown, presence_known("other"));  // the run may have made it
  EXPECT_FALSE(file_present("other"));
  EXPECT_EQ(known_presence::absent, presence_known("other"));
  EXPECT_EQ(known_presence::unknown, presence_known("sub/y"));  // never asked about "sub"
  EXPECT_FALSE(file_present("nodir/x"));
  EXPECT_EQ(known_presence::absent, presence_known("nodir/y"));
}

char* make_file_function(const char*, unsigned int, char** args) {
  if (std::FILE* file = std::fopen(args[0], "w")) std::fclose(file);
  return nullptr;
}

// Every kind of thing the run does that can make a file moves the count, so
// the file it made is found by the next look-up.
TEST_F(DirCacheChangesTest, EachKindOfChangeIsSeen) {
  vars::init_function_table();
  // Commands run as recipe lines do, through the default shell.
  vars::define_var("SHELL", 5, "/bin/sh", vars::origin_default, false, nullptr, nullptr);
  // The process's PATH follows the variable when a command runs: keep it as
  // it is, for the tests that run after this one in the same process.
  const char* path = std::getenv("PATH");
  vars::define_var("PATH", 4, path != nullptr ? path : "/usr/bin:/bin", vars::origin_environment, true, nullptr,
                   nullptr);
  exec::reset_shell_choice();
  exec::shell_not_found = !exec::find_and_set_shell(nullptr);
  qor_add_function("unit-make-file", make_file_function, 1, 1, QOR_FUNC_DEFAULT);
  struct Case {
    const char* kind;
    const char* made;
    std::function<void()> act;
  };
  const Case cases[] = {
      {"$(shell)", "by-shell", [] { std::free(vars::expand_alloc("$(shell : > by-shell)", nullptr)); }},
      {"!=", "by-assign", [] { read("X != : > by-assign\n"); }},
      {"$(file)", "by-file", [] { std::free(vars::expand_alloc("$(file >by-file,x)", nullptr)); }},
      {"-t", "by-touch", [] { update::touch_target(file_add(core::intern_string("by-touch"))); }},
      {"loaded function", "by-loaded",
       [] { std::free(vars::expand_alloc("$(unit-make-file by-loaded)", nullptr)); }},
  };
  touch("here");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    EXPECT_FALSE(file_present(c.made));
    {
      output_test::capture_streams streams;  // the touch line
      c.act();
    }
    EXPECT_TRUE(file_present(c.made));
  }
}

}  // namespace
}  // namespace graph
