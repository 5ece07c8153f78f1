// The shortcuts of implicit search give the answers of the full search, and
// forget what they learned when a directory or the file table changes.
#include <string>

#include "graph/recipe.h"
#include "graph/dir_cache.h"
#include "graph/implicit_shortcuts.h"
#include "implicit_fixture.h"

namespace graph {
namespace {

class ShortcutTest : public ImplicitTest {
 protected:
  // The outcome of one search, with the directory part taken off the names.
  static std::string outcome(const file_node* file, bool found, const std::string& dir) {
    if (!found) return "none";
    std::string names = prereq_names(file);
    for (size_t at = names.find(dir); at != std::string::npos; at = names.find(dir, at))
      names.erase(at, dir.size());
    return std::string(file->recipe != nullptr ? file->recipe->text : "") + "|" + names;
  }

  // Searches `name` in the directories "fastN/" (shortcuts on) and "fullN/"
  // (traced, which takes every step), after `prepare` made the same files
  // in each; the two outcomes must agree.  Each case has directories of its
  // own: the cache remembers a directory that was missing.
  template <typename Prepare>
  void expect_same(int number, const char* name, Prepare prepare, bool want_found) {
    const std::string fast_dir = "fast" + std::to_string(number) + "/";
    const std::string full_dir = "full" + std::to_string(number) + "/";
    prepare(fast_dir);
    prepare(full_dir);
    bool fast_found = false;
    bool full_found = false;
    std::string trace;
    const file_node* fast = search((fast_dir + name).c_str(), &fast_found);
    const file_node* full = search((full_dir + name).c_str(), &full_found, &trace);
    EXPECT_EQ(want_found, fast_found);
    EXPECT_EQ(outcome(full, full_found, full_dir), outcome(fast, fast_found, fast_dir));
  }
};

TEST_F(ShortcutTest, SameAnswerAsFullSearch) {
  read(
      "%.o: %.c ; cc\n%.c: %.y ; yacc\n%.c: %.l ; lex\n%:: RCS/%,v ; co\n%:: s.% ; get\n"
      "%.h: inc_%.t ; gen\n");
  complete();
  struct Case {
    const char* title;
    const char* name;
    const char* files;      // made in the directory, blank-separated
    const char* mentioned;  // entered in the file table only
    bool found;
  };
  const Case cases[] = {
      {"existing source, nothing makes it", "a.c", "a.c", "", false},
      {"another source of the same form exists", "b.c", "b.c q.y", "", false},
      {"its own grammar exists", "c.c", "c.c c.y", "", true},
      {"its grammar is only mentioned", "d.c", "d.c", "d.l", true},
      {"through an intermediate", "e.o", "e.y", "", true},
      {"from the revision directory", "f.c", "RCS/f.c,v", "", true},
      {"with a prefix", "g.c", "s.g.c", "", true},
      {"prefix pattern with a name of another stem", "i.h", "inc_j.t", "", false},
      {"prefix pattern", "k.h", "inc_k.t", "", true},
  };
  int number = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    expect_same(
        ++number, c.name,
        [&](const std::string& dir) {
          std::string files = c.files;
          for (size_t start = 0; start < files.size();) {
            size_t end = files.find(' ', start);
            if (end == std::string::npos) end = files.size();
            if (end > start) make_file(dir + files.substr(start, end - start));
            start = end + 1;
          }
          if (*c.mentioned != '\0') file_add(core::intern_string((dir + c.mentioned).c_str()));
        },
        c.found);
  }
}

TEST_F(ShortcutTest, OwnPrerequisiteCounts) {
  read("%.c: %.y ; yacc\n");
  complete();
  for (const char* dir : {"fast/", "full/"}) {
    file_node* file = file_add(core::intern_string((std::string(dir) + "x.c").c_str()));
    prereq* own = new prereq();
    own->name = core::intern_string((std::string(dir) + "x.y").c_str());
    file->prereqs = own;
  }
  bool fast_found = false;
  bool full_found = false;
  std::string trace;
  search("fast/x.c", &fast_found);
  search("full/x.c", &full_found, &trace);
  EXPECT_TRUE(fast_found);
  EXPECT_TRUE(full_found);
}

TEST_F(ShortcutTest, ForgetsWhenTheDirectoryChanges) {
  read("%.c: %.y ; yacc\n");
  complete();
  make_file("d/a.c");
  make_file("d/b.c");
  bool found = true;
  search("d/a.c", &found);
  EXPECT_FALSE(found);
  // A recipe made the grammar: the count moved, the listing is read again.
  make_file("d/b.y");
  search("d/b.c", &found);
  EXPECT_TRUE(found);
}

TEST_F(ShortcutTest, ForgetsWhenTheFileTableGrows) {
  read("%.c: %.y ; yacc\n");
  complete();
  make_file("d/a.c");
  make_file("d/b.c");
  bool found = true;
  search("d/a.c", &found);
  EXPECT_FALSE(found);
  // Not on disk, but a rule names it: it can be made, so it counts.
  file_add(core::intern_string("d/b.y"));
  search("d/b.c", &found);
  EXPECT_TRUE(found);
}

TEST_F(ShortcutTest, IndexKeepsListOrder) {
  read("%.x: %.a ; one\n%: %.b ; two\n%.y: %.c ; three\nlib%: %.d ; four\n%.x: %.e ; five\n");
  complete();
  std::string seen;
  for (const indexed_pattern& entry : patterns_ending_with('x'))
    seen += std::string(entry.rule->target_patterns[entry.index]) + " ";
  EXPECT_EQ("%.x % lib% %.x ", seen);
}

}  // namespace
}  // namespace graph
