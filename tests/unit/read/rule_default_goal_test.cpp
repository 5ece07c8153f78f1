// The default goal: the first target worth making of the first rule that
// offers one, passing over special targets, suffix rules and patterns.
#include "rule_fixture.h"

#include "read/default_goal_internal.h"

namespace reader {
namespace {

// Checks which target becomes the default goal, first by asking passed_over_as_default_goal about
// single names and then by reading small makefiles and looking at .DEFAULT_GOAL. Both depend on
// the .SUFFIXES line read first, because known suffixes and pairs of them are passed over.
TEST_F(RuleTest, PassedOverNames) {
  read(".SUFFIXES: .c .o x y\n");
  struct Case {
    const char* name;
    bool want;
  };
  // "xy" and "x.c" are pairs of listed suffixes, while "z.o" is not, as z is unlisted. A leading
  // dot alone rules a name out unless it contains a directory separator.
  const Case cases[] = {
      {".PHONY", true}, {".c.o", true}, {".hidden", true}, {"./prog", false}, {".\\prog", false}, {"x", true},
      {"xy", true},     {"x.c", true},  {".cx", true},     {".o.x", true},    {"xx", true},       {".c", true},
      {"all", false},   {"y.o", true},  {"z.o", false},    {"xyz", false},    {"main.o", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.want, passed_over_as_default_goal(c.name));
  }
}

TEST_F(RuleTest, DefaultGoalChoice) {
  struct Case {
    const char* makefile;
    const char* want;
  };
  // The row "x:" has no goal because x is a listed suffix.
  const Case cases[] = {
      {"all: x\nother:\n", "all"},
      {".PHONY: all\nall: x\n", "all"},
      {".c.o:\n\tcc\nprog: main.o\n", "prog"},
      {"%.o: %.c\nall:\n", "all"},
      {".a .b c d:\n", "c"},
      {"./.hidden dir/.hidden:\n", "dir/.hidden"},
      {"x:\n", ""},
      {"$(empty):\nlater:\n", "later"},
      {"first: ; @:\n.DEFAULT_GOAL := chosen\nsecond:\n", "chosen"},
      {".DEFAULT_GOAL = set\nfirst:\n", "set"},
      {"t: V = 1\nlater:\n", "later"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.makefile);
    // Starts a new world for the row; otherwise the goal chosen by the previous row would still be
    // set.
    SetUp();
    read(".SUFFIXES: .c .o x\n");
    read(c.makefile);
    EXPECT_EQ(c.want, global_value(".DEFAULT_GOAL") == "<undefined>" ? "" : global_value(".DEFAULT_GOAL"));
  }
}

}  // namespace
}  // namespace reader
