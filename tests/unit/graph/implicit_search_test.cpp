// Implicit rule search: candidate order, stems, match-anything rules,
// chains of intermediate files, also-made targets and the debug trace.
#include <string>

#include "graph/recipe.h"
#include "graph/dir_cache.h"
#include "implicit_fixture.h"

namespace graph {
namespace {

// Only foo.s is on disk, so the rule listed first fails for want of foo.c and the second supplies
// recipe, stem and prerequisite. touch() is enough here because the directory has not been looked
// at yet.
TEST_F(ImplicitTest, FirstRuleWhosePrerequisiteExists) {
  touch("foo.s");
  read("%.o: %.c ; from c\n%.o: %.s ; from s\n");
  complete();
  bool found = false;
  file_node* file = search("foo.o", &found);
  ASSERT_TRUE(found);
  EXPECT_STREQ(" from s\n", file->recipe->text);
  EXPECT_EQ("foo.s", prereq_names(file));
  EXPECT_STREQ("foo", file->stem);
  EXPECT_TRUE(file->declared_target);
}

TEST_F(ImplicitTest, DirectoryPartSplitOffBeforeMatching) {
  touch("lib/foo.c");
  touch("a/b/c.src");
  // The first pattern has no slash, so it is matched against "foo.o" alone, with stem "foo". The
  // directory is then put back on both results, giving the stem "lib/foo" and the prerequisite
  // "lib/foo.c".
  read("%.o: %.c ; cc\na/%.x: a/%.src ; src\n");
  complete();
  file_node* file = search("lib/foo.o");
  EXPECT_STREQ("lib/foo", file->stem);
  EXPECT_EQ("lib/foo.c", prereq_names(file));
  // A pattern with its own directory matches the whole name: the stem may hold slashes.
  file = search("a/b/c.x");
  EXPECT_STREQ("b/c", file->stem);
  EXPECT_EQ("a/b/c.src", prereq_names(file));
}

TEST_F(ImplicitTest, ShorterStemIsTriedFirst) {
  touch("foo.y");
  touch("foo.tab.y");
  // Both rules match foo.tab.c and both grammars exist, so order alone decides. "%.c" leaves the
  // stem "foo.tab" and "%.tab.c" leaves "foo"; the shorter stem wins although its rule is listed
  // second.
  read("%.c: %.y ; plain\n%.tab.c: %.y ; tab\n");
  complete();
  file_node* file = search("foo.tab.c");
  EXPECT_STREQ(" tab\n", file->recipe->text);
  EXPECT_EQ("foo.y", prereq_names(file));
}

TEST_F(ImplicitTest, MatchAnythingRuledOutBySpecificMatch) {
  touch("foo.o.src");
  touch("bar.src");
  // foo.o matches "%.o", and that match rules out the plain "%" rule even though foo.q is missing
  // and foo.o.src exists. bar matches no specific target pattern, so "%" remains open to it.
  read("%.o: %.q ; q\n%: %.src ; any\n");
  complete();
  bool found = true;
  search("foo.o", &found);
  EXPECT_FALSE(found);
  file_node* bar = search("bar", &found);
  EXPECT_TRUE(found);
  EXPECT_STREQ(" any\n", bar->recipe->text);
}

TEST_F(ImplicitTest, TerminalMatchAnythingTakesFilesAsTheyAre) {
  touch("tool.in");
  read("%:: %.in ; copy\n");
  complete();
  bool found = false;
  file_node* file = search("tool", &found);
  ASSERT_TRUE(found);
  EXPECT_EQ("tool.in", prereq_names(file));
  // A prerequisite taken by a double-colon "%" rule counts as already searched, so no implicit
  // rule will be looked for to make tool.in itself.
  EXPECT_TRUE(file->prereqs->file->implicit_tried);
}

TEST_F(ImplicitTest, RuleWithoutRecipeCancels) {
  touch("foo.c");
  // With neither prerequisites to add nor a recipe to run, the search must report failure,
  // although foo.c exists and the pattern matches.
  read("%.o: %.c\n");
  complete();
  bool found = true;
  search("foo.o", &found);
  EXPECT_FALSE(found);
}

// foo.c is neither on disk nor mentioned, so the search for foo.o has to look for a rule that
// makes it, and finds one through foo.y. The intermediate then gets a table entry with its own
// recipe, stem and prerequisites.
TEST_F(ImplicitTest, ChainThroughIntermediateFile) {
  touch("foo.y");
  read("%.o: %.c ; compile\n%.c: %.y ; yacc\n");
  complete();
  bool found = false;
  file_node* file = search("foo.o", &found);
  ASSERT_TRUE(found);
  EXPECT_EQ("foo.c", prereq_names(file));
  file_node* middle = file_find("foo.c");
  ASSERT_NE(nullptr, middle);
  EXPECT_TRUE(middle->is_intermediate);
  EXPECT_TRUE(middle->implicit_tried);
  EXPECT_STREQ(" yacc\n", middle->recipe->text);
  EXPECT_STREQ("foo", middle->stem);
  EXPECT_EQ("foo.y", prereq_names(middle));
  // The link must lead to the table's own entry for foo.y, not to a second node of the same name.
  EXPECT_EQ(file_find("foo.y"), middle->prereqs->file);
}

TEST_F(ImplicitTest, PreciousPatternKeepsChainedFile) {
  touch("foo.y");
  // The .PRECIOUS line holds a pattern, not the name foo.c, so the flag has to be set by matching
  // the intermediate's name against it.
  read("%.o: %.c ; compile\n%.c: %.y ; yacc\n.PRECIOUS: %.c\n");
  complete();
  search("foo.o");
  EXPECT_TRUE(file_find("foo.c")->is_precious);
}

TEST_F(ImplicitTest, FailedIntermediateIsImpossibleAfterwards) {
  read("%.o: %.c ; compile\n%.c: %.y ; yacc\n%.d: %.c ; dep\n");
  complete();
  bool found = true;
  // This search tries bar.c, then bar.y beneath it, and marks bar.c impossible when both fail. The
  // search for bar.d needs the same bar.c and must reject it from the mark, without starting
  // another search for an intermediate.
  search("bar.o", &found);
  EXPECT_FALSE(found);
  EXPECT_TRUE(is_impossible("bar.c"));
  std::string trace;
  search("bar.d", &found, &trace);
  EXPECT_FALSE(found);
  EXPECT_NE(std::string::npos, trace.find("Rejecting impossible implicit prerequisite 'bar.c'.\n"));
  EXPECT_EQ(std::string::npos, trace.find("Looking for a rule with intermediate file 'bar.c'"));
}

TEST_F(ImplicitTest, ImpossibleMarkSurvivesDirectoryChange) {
  read("%.o: %.c ; compile\n%.c: %.y ; yacc\n");
  complete();
  search("bar.o");
  ASSERT_TRUE(is_impossible("bar.c"));
  make_file("other");  // the directory changes and is read again on the next miss
  // This miss makes the cache read the directory again, and finding "other" next proves that it
  // did. Without both, the last check would not show that the mark outlives a re-read.
  EXPECT_FALSE(file_present("missing"));
  EXPECT_TRUE(file_present("other"));
  EXPECT_TRUE(is_impossible("bar.c"));
}

TEST_F(ImplicitTest, TraceLines) {
  touch("x.c");
  // "fixed" has no "%", so the trace calls it a rule prerequisite instead of an implicit one. It
  // is not on disk and is accepted because the makefile names it as a target.
  read("%.o: %.c fixed ; cc\nfixed: ;\n");
  complete();
  std::string trace;
  search("x.o", nullptr, &trace);
  EXPECT_EQ(
      "Looking for an implicit rule for 'x.o'.\n"
      "Trying pattern rule with stem 'x'.\n"
      "Trying implicit prerequisite 'x.c'.\n"
      "Trying rule prerequisite 'fixed'.\n",
      trace);
}

TEST_F(ImplicitTest, ImpossibleRulePrerequisiteTrace) {
  read("%.o: gen.h ; cc\n%.h: %.w ; w\n");
  complete();
  bool found = true;
  // The untraced first search leaves gen.h marked impossible, as gen.w cannot be had either. The
  // name does not depend on the stem, so the mark made for a.o also settles b.o.
  search("a.o", &found);
  EXPECT_FALSE(found);
  std::string trace;
  search("b.o", &found, &trace);
  EXPECT_EQ(
      "Looking for an implicit rule for 'b.o'.\n"
      "Trying pattern rule with stem 'b'.\n"
      "Rejecting impossible rule prerequisite 'gen.h'.\n",
      trace);
}

TEST_F(ImplicitTest, RecursionAvoidedInChains) {
  // x.a needs x.b, x.b needs x.c, and x.c needs x.b again. At that point the rule from "%.c" to
  // "%.b" is already in use further up the chain and is skipped, which ends the loop.
  read("%.a: %.b ; ab\n%.b: %.c ; bc\n%.c: %.b ; cb\n");
  complete();
  std::string trace;
  bool found = true;
  search("x.a", &found, &trace);
  EXPECT_FALSE(found);
  EXPECT_NE(std::string::npos, trace.find(" Avoiding implicit rule recursion.\n"));
}

TEST_F(ImplicitTest, LongChainEnds) {
  std::string text;
  // Rule i makes "%.i" from "%.(i-1)", so x.20 leads down through x.19 to x.0, where no rule is
  // left and the search fails.
  for (int i = 1; i <= 20; ++i) text += "%." + std::to_string(i) + ": %." + std::to_string(i - 1) + " ; step\n";
  read(text.c_str());
  complete();
  bool found = false;
  search("x.20", &found);
  EXPECT_FALSE(found);
  // The failed search has already looked at this directory, so make_file() is needed: it moves the
  // change count and lets the cache see y.0.
  make_file("y.0");
  search("y.20", &found);
  EXPECT_TRUE(found);
  EXPECT_TRUE(file_find("y.1")->is_intermediate);
}

// Each link of a chain is a search that waits for the next one; tens of
// thousands of links must not take the stack with them.
TEST_F(ImplicitTest, ChainOfManyLinksNeedsNoStack) {
  constexpr int links = 40000;
  std::string text;
  for (int i = 1; i <= links; ++i)
    text += "%." + std::to_string(i) + ": %." + std::to_string(i - 1) + " ; step\n";
  read(text.c_str());
  complete();
  make_file("z.0");
  bool found = false;
  search(("z." + std::to_string(links)).c_str(), &found);
  ASSERT_TRUE(found);
  EXPECT_TRUE(file_find("z.1")->is_intermediate);
  EXPECT_EQ("z.0", prereq_names(file_find("z.1")));
  // There is no y.0, so this failure rests on the whole chain. The mark on y.1, the deepest
  // intermediate, shows that the failure was recorded down to the last link.
  search(("y." + std::to_string(links)).c_str(), &found);
  EXPECT_FALSE(found);
  EXPECT_TRUE(is_impossible("y.1"));
}

TEST_F(ImplicitTest, MatchAnythingOnItselfEnds) {
  // "%" also matches its own prerequisite, so "never" would lead to never.x, never.x.x and so on
  // without end if a rule could be used again beneath itself.
  read("%: %.x ; x\n%:: %.t ; t\n");
  complete();
  bool found = true;
  search("never", &found);
  EXPECT_FALSE(found);
}

// A rule naming the target itself finds the target's own entry; the update
// walk then drops the circular link.
TEST_F(ImplicitTest, MatchAnythingNamingItself) {
  read("%: % ; self\n");
  complete();
  bool found = false;
  // search() enters "again" in the file table before it looks, so the prerequisite is a known name
  // even though nothing on disk has it.
  search("again", &found);
  EXPECT_TRUE(found);
}

TEST_F(ImplicitTest, AlsoMakesOtherTargets) {
  touch("parse.y");
  touch("sub/gram.y");
  // Either target can be the one asked for, and the other is then built from the same stem and
  // directory: sub/gram.tab.h has the stem "gram", which gives sub/gram.tab.c.
  read("%.tab.c %.tab.h: %.y ; bison\n");
  complete();
  file_node* file = search("parse.tab.c");
  ASSERT_NE(nullptr, file->also_makes);
  EXPECT_STREQ("parse.tab.h", file->also_makes->file->name);
  EXPECT_TRUE(file->also_makes->file->declared_target);
  file = search("sub/gram.tab.h");
  ASSERT_NE(nullptr, file->also_makes);
  EXPECT_STREQ("sub/gram.tab.c", file->also_makes->file->name);
}

TEST_F(ImplicitTest, OrderOnlyPatternPrerequisites) {
  touch("x.c");
  touch("x.dir");
  read("%.o: %.c | %.dir ; cc\n");
  complete();
  // The bar in front of x.dir is how the expected text shows an order-only prerequisite; the one
  // before it stays an ordinary prerequisite.
  EXPECT_EQ("x.c |x.dir", prereq_names(search("x.o")));
}

TEST_F(ImplicitTest, OwnPrerequisitesAndMentionedFilesCount) {
  read("%.o: %.c ; cc\nx.o: x.c\ny.o: helper\ny.c: ;\n");
  complete();
  bool found = false;
  search("x.o", &found);
  EXPECT_TRUE(found);  // its own prerequisite, though absent
  file_node* y = search("y.o", &found);
  EXPECT_TRUE(found);  // y.c is mentioned in the makefile
  // The prerequisite found by the rule goes in front of the target's own, so y.c precedes helper.
  EXPECT_EQ("y.c helper", prereq_names(y));
}

TEST_F(ImplicitTest, StemTooLong) {
  std::string name(1024, 's');
  name += ".o";
  read("%.o: %.c ; cc\n");
  complete();
  std::string trace;
  bool found = true;
  search(name.c_str(), &found, &trace);
  EXPECT_FALSE(found);
  // No matching source exists, so failure alone would prove nothing; this line shows that the
  // length of the stem was the reason.
  EXPECT_NE(std::string::npos, trace.find("Stem too long: '" + std::string(1024, 's') + "'.\n"));
  name = std::string(2000, 'z') + ".o";
  search(name.c_str(), &found);
  EXPECT_FALSE(found);
}

TEST_F(ImplicitTest, BuiltinRulesFindCompiler) {
  touch("main.c");
  // Suffixes and suffix rules must be in place before complete(), whose conversion step turns them
  // into the pattern rules that the search uses.
  reader::define_builtin_suffixes();
  reader::install_builtin_suffix_rules();
  complete(true);
  file_node* file = search("main.o");
  ASSERT_NE(nullptr, file->recipe);
  EXPECT_STREQ("$(COMPILE.c) $(OUTPUT_OPTION) $<", file->recipe->text);
  EXPECT_EQ("main.c", prereq_names(file));
}

TEST_F(ImplicitTest, NextPrereqWord) {
  struct Case {
    const char* text;
    const char* words;  // each word followed by ","
  };
  // Blanks inside a reference do not end a word, nested braces are counted, and text joined to a
  // reference stays with it. A bar is a word of its own even without blanks around it, and an
  // unclosed reference runs to the end of the text.
  const Case cases[] = {
      {"  a b\tc", "a,b,c,"},
      {"$(addsuffix .c, x y) z", "$(addsuffix .c, x y),z,"},
      {"${a ${b c}}d e", "${a ${b c}}d,e,"},
      {"a|b | c", "a|,b,|,c,"},
      {"$$ x $y", "$$,x,$y,"},
      {"$(open", "$(open,"},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string words;
    size_t length = 0;
    // Each call skips leading blanks and returns the start of the next word, or null when none is
    // left. The scan resumes just past that word, so "a|b" yields "a", "|" and "b".
    for (const char* at = c.text; const char* word = next_prereq_word(at, &length); at = word + length)
      words.append(word, length).append(",");
    EXPECT_EQ(c.words, words);
  }
}

}  // namespace
}  // namespace graph
