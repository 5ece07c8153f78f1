// The shared output buffer across nested and allocating expansions, the
// undefined-variable warning, and the joining of target-specific += values.
#include <string>
#include <vector>

#include "../run/output_capture.h"
#include "graph/recipe.h"
#include "expand_fixture.h"
#include "graph/file_table.h"
#include "run/messages.h"
#include "run/settings.h"

namespace {

using expand_test::ExpandFixture;

// Checks how expansion shares one growing buffer, vars::output_buffer, and how scopes chained by
// hand supply the values. expand_text and expand_into leave their result in that buffer, where
// later output can move or overwrite it, while expand_alloc returns a heap copy that the caller
// frees. The warning tests set vars::reading_location and read the captured error stream. The
// append tests chain a file's own set to what it inherits and let expansion join the two parts.
class ExpandBufferTest : public ExpandFixture {};

TEST_F(ExpandBufferTest, AppendGrowsAndKeepsEarlierOutput) {
  char* start = vars::buffer_start();
  EXPECT_STREQ("", start);
  std::string big(10000, 'b');
  char* end = vars::buffer_append(start, "keep", 4);
  // Appending continues from the end returned by the previous call, since growth may have moved
  // the buffer and left older pointers stale. The test writes the terminator itself before reading
  // the text as a string.
  end = vars::buffer_append(end, big.c_str(), big.size());
  *end = '\0';
  EXPECT_EQ("keep" + big, std::string(vars::output_buffer));
  // The buffer has to keep spare room beyond the text: 10004 bytes were written, so at least 10009
  // are expected.
  EXPECT_GE(vars::output_buffer_size, big.size() + 4 + 5);
}

TEST_F(ExpandBufferTest, ExpandIntoKeepsTheTextBeforeThePosition) {
  set("long", std::string(5000, 'L').c_str());
  char* end = vars::buffer_append(vars::buffer_start(), "head:", 5);
  // The position is kept as an offset because the 5000 characters added next can move the buffer,
  // after which end may no longer point into it.
  size_t offset = static_cast<size_t>(end - vars::output_buffer);
  char* result = vars::expand_into(end, "$(long)!", -1);
  EXPECT_EQ(vars::output_buffer + offset, result);
  EXPECT_EQ("head:" + std::string(5000, 'L') + "!", std::string(vars::output_buffer));
}

TEST_F(ExpandBufferTest, SaveAndRestoreAroundNestedAllocatingExpansions) {
  set("a", "A");
  set("deep", "<$(a)>");
  char* end = vars::buffer_append(vars::buffer_start(), "partial", 7);
  *end = '\0';
  char* saved;
  size_t saved_size;
  // Saving hands the current buffer and its size to the caller and puts an empty one in its place,
  // so nested work cannot touch "partial". The pointer and size belong together and go back as a
  // pair.
  vars::save_output_buffer(&saved, &saved_size);
  EXPECT_STREQ("", vars::output_buffer);
  EXPECT_EQ(200u, vars::output_buffer_size);
  EXPECT_STREQ("<A>", vars::expand_text("$(deep)"));
  char* owned = vars::expand_alloc("[$(deep)]", nullptr);
  EXPECT_STREQ("[<A>]", owned);
  std::free(owned);
  EXPECT_STREQ("<A>", vars::output_buffer);  // the nested owned result left it alone
  vars::restore_output_buffer(saved, saved_size);
  EXPECT_STREQ("partial", vars::output_buffer);
}

TEST_F(ExpandBufferTest, TextInsideTheBufferExpandsSafely) {
  set("grow", std::string(3000, 'g').c_str());
  // The text lies in the buffer that the expansion makes grow.
  char* text = vars::expand_text("$$(grow)-$$(grow)");
  std::string copy = text;
  EXPECT_EQ("$(grow)-$(grow)", copy);
  char* end = text + std::strlen(text);
  // Output starts on the terminator of the very text being read and grows to 6001 characters, so
  // this works only if expand_into does not rely on the source staying in place or staying
  // terminated.
  char* result = vars::expand_into(end, text, -1);
  std::string g(3000, 'g');
  EXPECT_EQ(g + "-" + g, std::string(result));
}

TEST_F(ExpandBufferTest, UndefinedVariableWarning) {
  set("empty", "");
  // The global reading_location keeps a pointer to this, so it is static and stays valid after the
  // test returns.
  static const run::source_loc line{"Makefile", 7};
  struct Case {
    const char* text;
    const run::source_loc* at;
    const char* want_out;
    const char* want_err;
  };
  // A null location puts the program name in front instead of file and line. A substitution
  // reference is reported by its variable name alone, and a variable that is defined but empty
  // gives no warning.
  const Case cases[] = {
      {"$(nope)x", &line, "x", "Makefile:7: warning: undefined variable 'nope'\n"},
      {"$(nope)", nullptr, "", "qormake: warning: undefined variable 'nope'\n"},
      {"$(nope:a=b)", &line, "", "Makefile:7: warning: undefined variable 'nope'\n"},
      {"$Z", &line, "", "Makefile:7: warning: undefined variable 'Z'\n"},
      {"$(empty)", &line, "", ""},
  };
  run::settings.warn_undefined = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    vars::reading_location = c.at;
    std::string got;
    std::string err;
    {
      output_test::capture_streams capture;
      got = expand(c.text);
      // The text is copied out while the capture is still alive, since the checks come after its
      // block.
      err = capture.err();
    }
    EXPECT_EQ(c.want_out, got);
    EXPECT_EQ(c.want_err, err);
  }
}

// Nothing here turns warn_undefined off, so the test depends on the fixture starting with it off,
// even after a test that set it.
TEST_F(ExpandBufferTest, NoWarningWithoutTheSwitch) {
  std::string err;
  {
    output_test::capture_streams capture;
    EXPECT_EQ("", expand("$(nope)"));
    err = capture.err();
  }
  EXPECT_EQ("", err);
}

// Scopes built by hand: a file's own set chained to what it inherits.
class ExpandAppendTest : public ExpandFixture {
 protected:
  // Frees each set through its link before the link itself. release_var_set does not free the
  // set's own memory, so a separate free follows, and the link made with new takes delete.
  void TearDown() override {
    for (vars::chain_link* link : made_) {
      vars::release_var_set(link->set);
      std::free(link->set);
      delete link;
    }
    ExpandFixture::TearDown();
  }
  // Gives the file a scope whose look-ups go on to `inherits` when its own set has no answer. The
  // link stays owned by the fixture, so tests can keep their file nodes on the stack.
  vars::chain_link* scope_for(graph::file_node* file, vars::chain_link* inherits) {
    vars::chain_link* link = new vars::chain_link;
    link->set = vars::new_var_set(vars::file_set_size);
    link->next = inherits;
    link->next_is_inherited = true;
    file->vars = link;
    made_.push_back(link);
    return link;
  }
  // Stores just the file's own part and marks it as an append; the inherited part is joined when
  // the variable is expanded, not here.
  static vars::var_record* append_to(vars::chain_link* link, const char* name, const char* value) {
    vars::var_record* var = set(name, value, false, nullptr, link->set);
    var->append = true;
    var->target_scoped = true;
    return var;
  }
  std::string expand_for(const char* text, graph::file_node* file) {
    char* result = vars::expand_alloc(text, file);
    std::string copy(result);
    std::free(result);
    return copy;
  }

 private:
  std::vector<vars::chain_link*> made_;
};

TEST_F(ExpandAppendTest, TargetAppendJoinsInheritedValueFirst) {
  graph::file_node t;
  vars::chain_link* own = scope_for(&t, &vars::global_link);
  set("V", "a");
  set("W", "$(V)");
  append_to(own, "V", "b");
  append_to(own, "W", "$(V)");
  append_to(own, "U", "only");
  EXPECT_EQ("a b", expand_for("$(V)", &t));
  EXPECT_EQ("a b a b", expand_for("$(W)", &t));  // both parts see the file's V
  EXPECT_EQ("only", expand_for("$(U)", &t));     // nothing inherited: no space
  EXPECT_EQ("a", expand("$(V)"));                // the global scope is untouched
}

TEST_F(ExpandAppendTest, EmptyInheritedValueAddsNoSpaceButEmptyOwnValueDoes) {
  graph::file_node t;
  vars::chain_link* own = scope_for(&t, &vars::global_link);
  set("E", "");
  set("F", "f");
  append_to(own, "E", "e");
  append_to(own, "F", "");
  // The space depends on the inherited part alone: "" and "e" give "e", while "f" and "" give "f
  // ".
  EXPECT_EQ("e", expand_for("$(E)", &t));
  EXPECT_EQ("f ", expand_for("$(F)", &t));
}

TEST_F(ExpandAppendTest, PrivateValueIsSkippedAcrossInheritance) {
  graph::file_node t;
  graph::file_node p;
  vars::chain_link* t_own = scope_for(&t, &vars::global_link);
  vars::chain_link* p_own = scope_for(&p, t_own);
  set("V", "a");
  // This record is not an append, so for t it hides the global "a" completely. Being private, it
  // is passed over when p looks through t's scope, so p joins "a" and "d" rather than "c" and "d".
  vars::var_record* hidden = set("V", "c", false, nullptr, t_own->set);
  hidden->is_private = true;
  append_to(p_own, "V", "d");
  EXPECT_EQ("c", expand_for("$(V)", &t));
  EXPECT_EQ("a d", expand_for("$(V)", &p));
}

TEST_F(ExpandAppendTest, WarningsPointAtTheFilesRecipe) {
  static const run::source_loc line{"Makefile", 3};
  graph::recipe from_makefile;
  from_makefile.location = {"Makefile", 20};
  graph::recipe built_in;
  graph::file_node t;
  scope_for(&t, &vars::global_link);
  struct Case {
    graph::recipe* recipe;
    const char* want_err;
  };
  const Case cases[] = {
      {&from_makefile, "Makefile:20: warning: undefined variable 'nope'\n"},
      {&built_in, "qormake: warning: undefined variable 'nope'\n"},
      {nullptr, "qormake: warning: undefined variable 'nope'\n"},
  };
  run::settings.warn_undefined = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want_err);
    t.recipe = c.recipe;
    vars::reading_location = &line;
    std::string err;
    {
      output_test::capture_streams capture;
      expand_for("$(nope)", &t);
      err = capture.err();
    }
    EXPECT_EQ(c.want_err, err);
    EXPECT_EQ(&line, vars::reading_location);
  }
}

TEST_F(ExpandAppendTest, ExpandAppendVarReturnsAnOwnedJoinedValue) {
  graph::file_node t;
  vars::chain_link* own = scope_for(&t, &vars::global_link);
  set("V", "$(X)");
  set("X", "x");
  vars::var_record* v = append_to(own, "V", "y");
  char* end = vars::buffer_append(vars::buffer_start(), "keep", 4);
  *end = '\0';
  char* joined;
  {
    // expand_append_var is given no file, so the current scope has to be the file's own while it
    // runs. The inherited $(X) gives "x", and the own part adds "y".
    vars::current_scope_guard scope(own);
    joined = vars::expand_append_var(v);
  }
  EXPECT_STREQ("x y", joined);
  std::free(joined);
  EXPECT_STREQ("keep", vars::output_buffer);
}

TEST_F(ExpandAppendTest, ExpandRecursiveVarUsesTheFileScopes) {
  graph::file_node t;
  vars::chain_link* own = scope_for(&t, &vars::global_link);
  vars::var_record* v = set("V", "<$(L)>");
  set("L", "global");
  set("L", "local", false, nullptr, own->set);
  // The record is the global one in both calls; the file argument only decides where $(L) is
  // looked up. Each result is separately owned, so the first survives the second call.
  char* in_file = vars::expand_recursive_var(v, &t);
  char* plain = vars::expand_recursive_var(v, nullptr);
  EXPECT_STREQ("<local>", in_file);
  EXPECT_STREQ("<global>", plain);
  std::free(in_file);
  std::free(plain);
  EXPECT_EQ(&vars::global_link, vars::current_scope);
}

}  // namespace
