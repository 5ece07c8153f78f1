// The function table and the call recogniser: the built-in entries, argument
// splitting, argument counts, run-time additions and their checks.
#include <string>

#include "core/alloc.h"
#include "expand_fixture.h"
#include "run/messages.h"
#include "vars/function_call_internal.h"

namespace {

using expand_test::ExpandFixture;

// A loaded body that shows how it was called: each argument in brackets.
char* show_args(const char*, unsigned int count, char** args) {
  // The brackets make empty arguments and kept blanks visible in the result. The text is returned
  // as a fresh allocation, in keeping with the owned_result flag that entries added through
  // define_function carry.
  std::string shown;
  for (unsigned i = 0; i < count; ++i) shown += "[" + std::string(args[i]) + "]";
  return core::strdup_or_die(shown.c_str());
}

// A null result is allowed and expands to nothing, which the "$(nothing x)" case relies on.
char* give_nothing(const char*, unsigned int, char**) { return nullptr; }

// Never touches its arguments, so it can be run with a count of zero and a null argument list.
char* say_ran(const char*, unsigned int, char**) { return core::strdup_or_die("ran"); }

// Redefines X while X's value is being expanded.
char* redefine_x(const char*, unsigned int, char**) {
  // Runs while the old value of X is only partly scanned. The "|" returned afterwards marks the
  // place of the call in the output.
  vars::define_var("X", 1, "replaced", vars::origin_file, true, nullptr, nullptr);
  return core::strdup_or_die("|");
}

class FunctionCallTest : public ExpandFixture {
 protected:
  void SetUp() override {
    ExpandFixture::SetUp();
    // The two numbers after the priority-free name are the minimum and maximum argument counts,
    // and a maximum of 0 means no limit: probe splits at every top-level comma, while probe2 stops
    // splitting at its second argument.
    vars::define_function(nullptr, "probe", 0, 0, 0, show_args);
    vars::define_function(nullptr, "probe2", 0, 2, 0, show_args);
    vars::define_function(nullptr, "needs2", 2, 3, 0, show_args);
    vars::define_function(nullptr, "raw", 0, 0, vars::function_no_expand, show_args);
    vars::define_function(nullptr, "nothing", 0, 1, 0, give_nothing);
    set("a", "A");
    set("x,y", "XY");
  }
};

TEST_F(FunctionCallTest, BuiltinEntries) {
  struct Case {
    const char* name;
    unsigned min_args;
    unsigned max_args;
    bool expand_args;
  };
  // A maximum of 0 beside a minimum of 1, as for call, or and and, means at least one argument
  // with no upper limit. The entries with expand_args false get their arguments as unexpanded
  // text.
  const Case cases[] = {
      {"abspath", 0, 1, true},  {"addprefix", 2, 2, true}, {"subst", 3, 3, true},    {"filter-out", 2, 2, true},
      {"patsubst", 3, 3, true}, {"wordlist", 3, 3, true},  {"foreach", 3, 3, false}, {"call", 1, 0, true},
      {"if", 2, 3, false},      {"or", 1, 0, false},       {"and", 1, 0, false},     {"eval", 0, 1, true},
      {"file", 1, 2, true},     {"value", 0, 1, true},     {"warning", 0, 1, true},
  };
  vars::init_function_table();
  // The count is exact, so adding or removing a built-in entry means changing this number too.
  EXPECT_EQ(36u, vars::function_table.item_count);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const vars::function_entry* entry = vars::lookup_builtin(c.name);
    ASSERT_NE(nullptr, entry);
    EXPECT_STREQ(c.name, entry->name);
    EXPECT_EQ(c.min_args, entry->min_args);
    EXPECT_EQ(c.max_args, entry->max_args);
    EXPECT_EQ(c.expand_args, entry->expand_args);
    // Built-in entries have this flag clear, whereas an entry added through define_function has it
    // set, even when it replaces a built-in one.
    EXPECT_FALSE(entry->owned_result);
  }
}

TEST_F(FunctionCallTest, LookupNeedsANameEndingAtWhiteSpace) {
  struct Case {
    const char* text;
    bool found;
  };
  // The name must start at the first character and be followed by white space or the end of the
  // text. So "subst)" and "subst$x" fail on the character after the name, and " subst" fails
  // because leading blanks are not skipped.
  const Case cases[] = {
      {"subst", true},    {"subst a,b,c", true}, {"subst\ta", true}, {"subst\nx", true}, {"subst)", false},
      {"subst$x", false}, {"substx", false},     {"", false},        {" subst", false},  {"nosuch a", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.found, vars::lookup_builtin(c.text) != nullptr);
  }
}

TEST_F(FunctionCallTest, ArgumentSplitting) {
  struct Case {
    const char* text;
    const char* want;
  };
  // Only the delimiter pair that opened the call nests. In "${probe a,(b,c),d}" the parentheses do
  // not protect the comma, which gives four arguments, while "$(probe a,(b,c),d)" gives three.
  // With raw the text is split but not expanded, so "${raw a,$(x,y)}" is cut inside the reference.
  const Case cases[] = {
      {"$(probe a,b,c)", "[a][b][c]"},
      {"$(probe   a , b )", "[a ][ b ]"},  // blanks after the name go, others stay
      {"$(probe )", "[]"},
      {"$(probe)", ""},  // no blank after the name: a variable
      {"$(probe ,)", "[][]"},
      {"$(probe\nx)", "[\nx]"},  // the newline ends the name and stays
      {"$(probe a,(b,c),d)", "[a][(b,c)][d]"},
      {"${probe a,(b,c),d}", "[a][(b][c)][d]"},  // only braces nest inside ${...}
      {"${probe a,{b,c},d}", "[a][{b,c}][d]"},
      {"$(probe a,{b,c})", "[a][{b][c}]"},
      {"$(probe a,$(x,y))", "[a][XY]"},
      {"${raw a,$(x,y)}", "[a][$(x][y)]"},
      {"$(raw a,$(x,y))", "[a][$(x,y)]"},
      {"$(probe2 a,b,c,d)", "[a][b,c,d]"},  // the last argument keeps its commas
      {"$(probe $(a),b)", "[A][b]"},
      {"$(raw $(a),b)", "[$(a)][b]"},
      {"<$(probe x)>", "<[x]>"},
      {"$(probe $(probe a,b),c)", "[[a][b]][c]"},
      {"$(nothing x)", ""},
      {"$(probe$(a))", ""},  // not a call: the variable probeA
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.want, expand(c.text));
  }
}

TEST_F(FunctionCallTest, FatalCallErrors) {
  // Static because reading_location keeps the address, which must stay valid after this function
  // returns.
  static const run::source_loc line{"Makefile", 5};
  vars::reading_location = &line;
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"$(needs2 a)",
       "^Makefile:5: \\*\\*\\* insufficient number of arguments \\(1\\) to function 'needs2'\\.  "
       "Stop\\.\n$"},
      {"$(probe a,b", "^Makefile:5: \\*\\*\\* unterminated call to function 'probe': missing '\\)'"},
      {"${probe a,b)", "unterminated call to function 'probe': missing '\\}'"},
      {"$(error stop)", "^Makefile:5: \\*\\*\\* stop\\.  Stop\\.\n$"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // Each expansion ends its process with status 2, so it runs in a child process and the loop
    // goes on to the next case. The messages are regular expressions, hence the escaped stars and
    // brackets.
    EXPECT_EXIT(expand(c.text), ::testing::ExitedWithCode(2), c.message);
  }
}

TEST_F(FunctionCallTest, EntryWithoutHandlerIsUnimplemented) {
  // Defining an entry with a null handler is accepted; only calling it is fatal.
  vars::define_function(nullptr, "hollow", 0, 1, 0, nullptr);
  EXPECT_EXIT(expand("$(hollow x)"), ::testing::ExitedWithCode(2),
              "unimplemented on this platform: function 'hollow'");
}

TEST_F(FunctionCallTest, CountZeroRunsOnlyLoadedBodies) {
  vars::define_function(nullptr, "ran", 0, 1, 0, say_ran);
  char* args[] = {nullptr};
  char* start = vars::buffer_start();
  // Both entries accept zero arguments, so the minimum count is not what separates them. The
  // built-in one writes nothing and hands back the same position, which is why start can be used
  // again for the next call.
  EXPECT_EQ(start, vars::run_function(start, 0, args, vars::lookup_builtin("abspath")));
  // The returned pointer is the end of the written text, here three characters in, and the
  // terminator has to be put there before the buffer can be compared as a string.
  char* end = vars::run_function(start, 0, args, vars::lookup_builtin("ran"));
  *end = '\0';
  EXPECT_STREQ("ran", vars::output_buffer);
}

TEST_F(FunctionCallTest, DefineFunctionReplacesAndInterns) {
  std::string name = "subst";
  vars::define_function(nullptr, name.c_str(), 0, 0, 0, show_args);
  // The new text is as long as the old one, five characters, so it overwrites the same storage. An
  // entry that had kept the caller's pointer would now read "gone!".
  name = "gone!";  // the entry keeps its own (interned) name
  const vars::function_entry* entry = vars::lookup_builtin("subst");
  ASSERT_NE(nullptr, entry);
  EXPECT_STREQ("subst", entry->name);
  EXPECT_TRUE(entry->owned_result);
  // The built-in subst would turn this into "c", so the brackets prove that the new body runs.
  EXPECT_EQ("[a][b][c]", expand("$(subst a,b,c)"));
}

TEST_F(FunctionCallTest, DefineFunctionChecks) {
  const run::source_loc at{"ext.mk", 2};
  // One character over the limit: 256 is refused here, and a name of 255 characters is accepted at
  // the end of the test.
  std::string long_name(256, 'f');
  struct Case {
    const char* name;
    unsigned min_args;
    unsigned max_args;
    std::string message;
  };
  const Case cases[] = {
      {"", 0, 0, "Empty function name"},
      {"$x", 0, 0, "Empty function name"},
      {".hidden", 0, 0, "Invalid function name: \\.hidden"},
      {"two words", 0, 0, "Invalid function name: two words"},
      {long_name.c_str(), 0, 0, "Function name too long: f+\\."},
      {"fn", 256, 0, "Invalid minimum argument count \\(256\\) for function fn"},
      {"fn", 0, 256, "Invalid maximum argument count \\(256\\) for function fn"},
      {"fn", 3, 2, "Invalid maximum argument count \\(2\\) for function fn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    EXPECT_EXIT(vars::define_function(&at, c.name, c.min_args, c.max_args, 0, show_args),
                ::testing::ExitedWithCode(2), "^ext.mk:2: \\*\\*\\* " + c.message);
  }
  // A minimum of 3 with a maximum of 0 is valid because 0 means no limit, whereas 3 with 2 is
  // refused above.
  vars::define_function(&at, std::string(255, 'g').c_str(), 3, 0, 0, show_args);
  vars::define_function(&at, "ok-name_1.x", 2, 2, 0, show_args);
  EXPECT_NE(nullptr, vars::lookup_builtin("ok-name_1.x"));
}

TEST_F(FunctionCallTest, RedefiningAValueWhileItIsScannedIsSafe) {
  vars::define_function(nullptr, "redefine", 0, 1, 0, redefine_x);
  set("X", "head$(redefine )$(a)tail");
  // Everything after the call still comes from the old value: "head", then "|" from the call, "A"
  // from $(a) and "tail". The new value shows only in the next expansion.
  EXPECT_EQ("head|Atail", expand("$(X)"));
  EXPECT_EQ("replaced", expand("$(X)"));
}

}  // namespace
