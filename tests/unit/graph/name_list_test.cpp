// The name-list parser: word splitting, "./" stripping, archive groups,
// quoting, stop characters, prefixes, tilde and wildcard expansion.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../support/fresh_run.h"
#include "../support/scratch.h"

#include "core/char_class.h"
#include "core/string_cache.h"
#include "graph/dir_cache.h"
#include "graph/file_table.h"
#include "graph/name_list.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace graph {
namespace {

using names = std::vector<std::string>;

// Feeds texts to parse_name_list_of and compares the names, in order, and sometimes the text left
// at the cursor, with expected values. The tests go through parse(), which gives the parser a
// writable copy and frees the list while turning it into strings. State is made fresh before each
// test, since results depend on the HOME variable and on the files on disk.
class NameListTest : public testing::Test {
 protected:
  void SetUp() override { test_support::fresh_run(); }

  // The names parsed from `text`; *rest gets the text left at the cursor.
  static names parse(const char* text, uint16_t stops = 0, unsigned flags = 0, const char* prefix = nullptr,
                     std::string* rest = nullptr) {
    // The parser takes a pointer to a mutable cursor, so a literal cannot be passed. The cursor
    // points into this copy, which must live until *rest is filled.
    std::string copy = text;
    char* cursor = copy.data();
    graph::prereq* list = parse_name_list_of<graph::prereq>(&cursor, stops, prefix, flags);
    names result;
    for (graph::prereq* entry = list; entry != nullptr;) {
      result.push_back(entry->name);
      // Tested on the first entry only; the flag applies to the whole call.
      if (entry == list) {
        EXPECT_EQ((flags & names_no_intern) == 0, core::is_interned(entry->name));
      }
      // With names_no_intern the caller owns each name and must free it; otherwise the string
      // cache owns it and freeing it here would corrupt the cache.
      if (flags & names_no_intern) std::free(const_cast<char*>(entry->name));
      graph::prereq* next = entry->next;
      delete entry;
      entry = next;
    }
    if (rest != nullptr) *rest = cursor;
    return result;
  }
};

TEST_F(NameListTest, Words) {
  struct Case {
    const char* text;
    unsigned flags;
    names want;
  };
  const Case cases[] = {
      {"", 0, {}},
      {"  \t ", 0, {}},
      {"a  b\tc ", 0, {"a", "b", "c"}},
      {"./x1 .//x1 ././x1", 0, {"x1", "x1", "x1"}},
      {"./ .// .", 0, {"./", "./", "."}},
      {"./x1", names_no_strip, {"./x1"}},
      {"a\\ b c", 0, {"a b", "c"}},
      {"a\\\\ b", 0, {"a\\", "b"}},
      {"lib.a(x.o y.o z.o)", 0, {"lib.a(x.o)", "lib.a(y.o)", "lib.a(z.o)"}},
      {"lib.a( x.o )", 0, {"lib.a(x.o)"}},
      {"lib.a(x.o) c", 0, {"lib.a(x.o)", "c"}},
      {"lib.a(x.o y.o", 0, {"lib.a(x.o", "y.o"}},  // never closed: no group
      {"a) (b", 0, {"a)", "(b"}},
      {"lib.a(x.o y.o)", names_no_archive, {"lib.a(x.o", "y.o)"}},
      {"lib.a(x.o y.o)", names_no_glob, {"lib.a(x.o)", "lib.a(y.o)"}},
      {"*.nothing-here", 0, {"*.nothing-here"}},
      {"*.nothing-here plain", names_existing_only, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(c.want, parse(c.text, 0, c.flags));
  }
}

TEST_F(NameListTest, StopCharacters) {
  struct Case {
    const char* text;
    uint16_t stops;
    names want;
    const char* rest;
  };
  // The cursor stops on the stop character without consuming it, and is at the end of the text
  // when none is found. A backslash takes a colon into the name and disappears: a\:b: c gives
  // "a:b" and leaves ": c". Several stops are combined as bits.
  const Case cases[] = {
      {"a b: c", core::cc_colon, {"a", "b"}, ": c"},
      {"a:b", core::cc_colon, {"a"}, ":b"},
      {"  : c", core::cc_colon, {}, ": c"},
      {"a\\:b: c", core::cc_colon, {"a:b"}, ": c"},
      {"x y | z", core::cc_bar, {"x", "y"}, "| z"},
      {"x y;z", static_cast<uint16_t>(core::cc_bar | core::cc_semicolon), {"x", "y"}, ";z"},
      {"a b", core::cc_colon, {"a", "b"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string rest;
    EXPECT_EQ(c.want, parse(c.text, c.stops, 0, nullptr, &rest));
    EXPECT_EQ(c.rest, rest);
  }
}

TEST_F(NameListTest, PrefixAndCopies) {
  // The prefix is put in front as it is; the slash comes from the prefix itself.
  EXPECT_EQ((names{"dir/a", "dir/b"}), parse("a b", 0, 0, "dir/"));
  EXPECT_EQ((names{"a", "b"}), parse("a b", 0, names_no_intern));
}

TEST_F(NameListTest, Tilde) {
  vars::define_var("HOME", 4, "/home/me", vars::origin_file, false, nullptr, nullptr);
  // A lone "~" expands as well as "~/x". With names_no_glob the tilde stays as written.
  EXPECT_EQ((names{"/home/me/x", "/home/me"}), parse("~/x ~", 0, 0));
  EXPECT_EQ((names{"~/y"}), parse("~/y", 0, names_no_glob));
}

TEST_F(NameListTest, Wildcards) {
  test_support::scratch_dir scratch("names");
  const std::string root = scratch.path();
  ASSERT_TRUE(test_support::write_file(scratch / "one.c"));
  const std::string text = root + "/*.c " + root + "/*.h " + root + "/one.c " + root + "/two.c";
  // Only one.c exists. A pattern without a match stays as text, and a plain name is kept whether
  // or not the file exists.
  EXPECT_EQ((names{root + "/one.c", root + "/*.h", root + "/one.c", root + "/two.c"}), parse(text.c_str()));
  // Now "*.h" and "two.c" drop out. The name one.c comes twice, once from the pattern and once as
  // written: duplicates are not merged.
  EXPECT_EQ((names{root + "/one.c", root + "/one.c"}), parse(text.c_str(), 0, names_existing_only));
  EXPECT_EQ((names{root + "/*.c"}), parse((root + "/*.c").c_str(), 0, names_no_glob));
}

// Long lines stay linear: one intern per name, the list grows at its tail,
// and a '(' that no later word closes is looked ahead for only once.
TEST_F(NameListTest, LongLines) {
  std::string plain;
  std::string open;
  for (int i = 0; i < 200000; ++i) {
    plain += "n" + std::to_string(i) + " ";
    open += "a(" + std::to_string(i) + " ";
  }
  names got = parse(plain.c_str());
  // Must be fatal, since back() on an empty vector is undefined.
  ASSERT_EQ(200000u, got.size());
  EXPECT_EQ("n199999", got.back());
  EXPECT_EQ(200000u, parse(open.c_str()).size());
}

}  // namespace
}  // namespace graph
