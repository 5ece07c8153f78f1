// The assignment recogniser: modifier words in any order, define and
// undefine without operators, and lines that are no assignments.
#include <gtest/gtest.h>

#include <string>

#include "core/char_class.h"
#include "read/assignment_line_internal.h"

namespace reader {
namespace {

TEST(ReaderAssignment, RecogniseAssignment) {
  struct Case {
    const char* line;
    unsigned want_modifiers;
    const char* want_text;  // where the assignment text starts
  };
  const Case cases[] = {
      {"X = 1", mod_assign, "X = 1"},
      {"  X := 1", mod_assign, "X := 1"},
      {"a = b: c", mod_assign, "a = b: c"},
      {"a ::= b", mod_assign, "a ::= b"},
      {"include = 1", mod_assign, "include = 1"},
      {"export X = 1", mod_assign | mod_export, "X = 1"},
      {"override export private X += 1", mod_assign | mod_override | mod_export | mod_private, "X += 1"},
      {"private\toverride X ?= 1", mod_assign | mod_private | mod_override, "X ?= 1"},
      {"export export X != echo", mod_assign | mod_export, "X != echo"},
      {"export define X", mod_assign | mod_export | mod_define, "X"},
      {"override define X :=", mod_assign | mod_override | mod_define, "X :="},
      {"define", mod_assign | mod_define, ""},
      {"undefine  X ", mod_assign | mod_undefine, "X "},
      {"override undefine X", mod_assign | mod_override | mod_undefine, "X"},
      {"a: b", 0, "a: b"},
      {"export X", mod_export, "export X"},
      {"export", mod_export, "export"},
      {"unexport A = 1", 0, "unexport A = 1"},
      {"exported = 1", mod_assign, "exported = 1"},
      {"override a: b", mod_override, "override a: b"},
      {"defined x", 0, "defined x"},
      {"definex", 0, "definex"},
      {"private", mod_private, "private"},
      {"out/a.o: src/a.c inc/a.h", 0, "out/a.o: src/a.c inc/a.h"},
      {"export out: in", mod_export, "export out: in"},
      {"", 0, ""},
  };
  core::build_char_class_map();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    unsigned modifiers = 99;
    const char* text = recognise_assignment(c.line, &modifiers);
    EXPECT_EQ(c.want_modifiers, modifiers);
    EXPECT_EQ(c.want_text, std::string(text));
  }
}

}  // namespace
}  // namespace reader
