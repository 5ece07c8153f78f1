// Archive members: the name form, the reader (well-formed and damaged
// archives), member dates, touching in place and member wildcards.  The
// archives are written byte by byte, so every date and name is known.
#include <sys/stat.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graph/archive.h"
#include "implicit_fixture.h"

namespace graph {
namespace {

// Tests the handling of archive members against small archives assembled in memory and written to
// disk. The helpers build headers and padded members, and the tests put the 8-byte magic in front
// and choose names, dates and sizes, including false ones. Reading goes through the walk over
// members, the date lookup and the wildcard search; the touch test compares the file's bytes
// before and after. A walk returns 0 at a normal end and -2 for a file that is not a valid
// archive, while a lookup gives -1 for an absent member.
class ArchiveTest : public ImplicitTest {
 protected:
  // One 60-byte header: name, date, size (any text, padded to the width).
  static std::string header(const std::string& name, const std::string& date, const std::string& size) {
    // Short text is filled with spaces, and text over the width would be cut, so a field cannot
    // shift those after it.
    auto pad = [](std::string text, size_t width) {
      text.resize(width, ' ');
      return text;
    };
    // The fields take 16 + 12 + 6 + 6 + 8 + 10 = 58 bytes, and the closing backquote and newline
    // make 60.
    return pad(name, 16) + pad(date, 12) + pad("0", 6) + pad("0", 6) + pad("644", 8) + pad(size, 10) + "`\n";
  }
  // A member: header, data, padding to an even length.
  static std::string member(const std::string& name, long date, const std::string& data) {
    std::string text = header(name, std::to_string(date), std::to_string(data.size())) + data;
    // The header is even, so this depends on the data alone. The padding byte is not part of the
    // size in the header: 3 bytes of data are recorded as 3 but take up 4.
    if (text.size() % 2 != 0) text += '\n';
    return text;
  }
  static void write(const char* path, const std::string& bytes) {
    // Binary mode keeps newlines as single bytes, which the sizes and offsets rely on.
    std::FILE* stream = std::fopen(path, "wb");
    ASSERT_NE(stream, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fclose(stream);
  }
  static std::string contents(const char* path) {
    std::string text;
    std::FILE* stream = std::fopen(path, "rb");
    if (stream == nullptr) return text;
    // The result stays an int until it has been compared with EOF, so a byte of 0xFF does not end
    // the loop early.
    for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
    std::fclose(stream);
    return text;
  }
  static int64_t count_members(const char* path) {
    int64_t count = 0;
    // The callback adds one through its argument and the comma makes it return 0, which lets the
    // walk go on to the next member.
    int64_t result = scan_archive(
        path,
        [](const member_info&, void* argument) -> int64_t { return ++*static_cast<int64_t*>(argument), 0; },
        &count);
    // Counts are never negative, so a failure code can share the return value with them.
    return result == 0 ? count : result;
  }
};

const std::string magic = "!<arch>\n";

TEST_F(ArchiveTest, NameForms) {
  struct Case {
    const char* name;
    bool is_member;
    const char* archive;
    const char* member;
  };
  // The first parenthesis splits the name and the last character must close it, so "x(1).o" keeps
  // its own pair. An empty archive or member part makes it an ordinary name.
  const Case cases[] = {
      {"lib.a(foo.o)", true, "lib.a", "foo.o"},
      {"lib.a(x(1).o)", true, "lib.a", "x(1).o"},
      {"(foo.o)", false, "", ""},
      {"lib.a()", false, "", ""},
      {"lib.a(foo.o", false, "", ""},
      {"lib.a", false, "", ""},
      {"lib.a(", false, "", ""},
      {"a(b)", true, "a", "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.is_member, is_member_name(c.name));
    if (!c.is_member) continue;
    std::string archive, member;
    split_member_name(c.name, &archive, &member);
    EXPECT_EQ(c.archive, archive);
    EXPECT_EQ(c.member, member);
  }
}

TEST_F(ArchiveTest, EntryFormIsRefused) {
  // The refusal ends the process, so it runs in a child that must exit with status 2. The message
  // is a regular expression, hence the escaped parentheses.
  EXPECT_EXIT(is_member_name("lib.a((sym))"), testing::ExitedWithCode(2),
              "attempt to use unsupported feature: 'lib.a\\(\\(sym\\)\\)'");
}

TEST_F(ArchiveTest, NameRulesAndDates) {
  // A reference such as "/24" is a byte offset into this table. The first entry takes 22
  // characters plus "/\n", 24 in all, so the second name starts at 24.
  std::string table = "foo_with_a_long_name.o/\nsecond_long_member_name.o/\n";
  // In the "#1/20" form the name is the first 20 bytes of the data, and the recorded size of 24
  // covers the name and the 4 bytes after it.
  std::string archive = magic + member("/", 5, "symbols") + member("//", 0, table) + member("/0", 1000, "a") +
                        member("/24", 1001, "bb") +
                        member("#1/20", 1002, std::string("bsd_long_name_here.o") + "data") +
                        member("abcdefghijklmno/", 1003, "odd") + member("short.o/", 1004, "x") +
                        member("zero.o/", 0, "") + member("neg.o/", -5, "");
  write("lib.a", archive);
  struct Case {
    const char* name;
    int64_t date;
  };
  const Case cases[] = {
      {"lib.a(foo_with_a_long_name.o)", 1000},
      {"lib.a(second_long_member_name.o)", 1001},
      {"lib.a(second_long_member_name.o.x)", -1},  // long names match in full
      {"lib.a(bsd_long_name_here.o)", 1002},
      {"lib.a(abcdefghijklmnopq.o)", 1003},  // 15 bytes of a header name
      {"lib.a(short.o)", 1004},
      {"lib.a(dir/short.o)", 1004},  // the wanted name's directory goes
      {"lib.a(zero.o)", -1},         // dated 0: absent
      {"lib.a(neg.o)", -1},
      {"lib.a(none.o)", -1},
      {"missing.a(short.o)", -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.date, member_date(c.name));
  }
  EXPECT_TRUE(file_present("lib.a(short.o)"));
  EXPECT_FALSE(file_present("lib.a(zero.o)"));
}

TEST_F(ArchiveTest, NameReferenceBeforeTableIsPlain) {
  // No "//" table comes before this member, so "/0" has nothing to refer to and is reported as
  // written.
  write("lib.a", magic + member("/0", 7, "x"));
  std::string seen;
  EXPECT_EQ(0, scan_archive(
                   "lib.a",
                   [](const member_info& info, void* argument) -> int64_t {
                     *static_cast<std::string*>(argument) += info.name;
                     return 0;
                   },
                   &seen));
  EXPECT_EQ("/0", seen);
}

// Damaged archives end the walk as "not a valid archive" (or, where the file
// simply ends, as the end of the members): never a read outside a buffer.
TEST_F(ArchiveTest, DamagedArchives) {
  // The table is 8 bytes long with offsets 0 to 7, so the reference "/8" below is the first one
  // outside it.
  std::string table = "name.o/\n";
  std::string no_newline = "unterminated_name.o";
  struct Case {
    const char* what;
    std::string bytes;
    int64_t result;  // of a walk that counts members
  };
  // The table itself counts as a member, which gives 2 for the one without a terminator. A size
  // past the end still lets its member be reported before the walk stops, which gives 1.
  const Case cases[] = {
      {"empty file", "", -2},
      {"text file", "int main() { return 0; }\n", -2},
      {"magic only", magic, 0},
      {"header cut short", magic + member("a.o/", 1, "x").substr(0, 30), -2},
      {"negative size", magic + header("a.o/", "1", "-100") + "xx", -2},
      {"size past the end", magic + header("a.o/", "1", "999999999"), 1},
      {"table size past the end", magic + header("//", "0", "999999999") + table, -2},
      {"offset outside the table", magic + member("//", 0, table) + member("/8", 1, "x"), -2},
      {"offset far outside", magic + member("//", 0, table) + member("/99999999999", 1, "x"), -2},
      {"table without terminator", magic + member("//", 0, no_newline) + member("/0", 1, "x"), 2},
      {"#1/ longer than the member", magic + header("#1/50", "1", "10") + std::string(50, 'n'), -2},
      {"#1/ negative", magic + header("#1/-5", "1", "10") + std::string(10, 'n'), -2},
      {"#1/ past the end", magic + header("#1/10", "1", "10") + "abc", -2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    write("lib.a", c.bytes);
    EXPECT_EQ(c.result, count_members("lib.a"));
    // Rows with a valid walk are left out, since "size past the end" does report a.o with date 1.
    if (c.result < 0) {
      EXPECT_EQ(-1, member_date("lib.a(a.o)"));
    }
  }
  // A name with no newline after it ends where the table ends. The padding newline after these 19
  // bytes lies outside the table's size.
  write("lib.a", magic + member("//", 0, no_newline) + member("/0", 9, "x"));
  EXPECT_EQ(9, member_date("lib.a(unterminated_name.o)"));
}

TEST_F(ArchiveTest, ManyMembersAndLongNames) {
  std::string long_name(300, 'm');
  std::string bytes = magic + member("//", 0, long_name + ".o/\n") + member("/0", 77, "x");
  for (int i = 0; i < 10000; ++i) bytes += member("m" + std::to_string(i) + ".o/", 100 + i, "data");
  write("lib.a", bytes);
  // The 10000 short members are joined by the name table and the one member that refers to it.
  EXPECT_EQ(10002, count_members("lib.a"));
  EXPECT_EQ(77, member_date(("lib.a(" + long_name + ".o)").c_str()));
  // Dates start at 100, so the last member has 100 + 9999.
  EXPECT_EQ(10099, member_date("lib.a(m9999.o)"));
}

TEST_F(ArchiveTest, TouchRewritesOnlyTheDate) {
  std::string before = magic + member("a.o/", 1000, "aaa") + member("b.o/", 2000, "bbbb");
  write("lib.a", before);
  ASSERT_EQ(0, ar_member_touch("lib.a", "b.o"));
  std::string after = contents("lib.a");
  ASSERT_EQ(before.size(), after.size());
  struct stat status;
  ASSERT_EQ(0, stat("lib.a", &status));
  // This is 8 bytes of magic plus 60 of header, 3 of data and 1 of padding, so b.o's header starts
  // at 72. Its date field covers bytes 88 to 99.
  size_t b_header = magic.size() + member("a.o/", 1000, "aaa").size();
  // The member's new date must equal the archive's own modification time, so the touched member
  // does not look older or newer than the file that holds it.
  std::string date = std::to_string(static_cast<long>(status.st_mtime));
  date.resize(12, ' ');
  EXPECT_EQ(date, after.substr(b_header + 16, 12));
  EXPECT_EQ(before.substr(0, b_header + 16), after.substr(0, b_header + 16));
  // The name takes 16 bytes and the date 12, so everything from offset 28 of the header must be as
  // before.
  EXPECT_EQ(before.substr(b_header + 28), after.substr(b_header + 28));
  EXPECT_EQ(status.st_mtime, member_date("lib.a(b.o)"));
}

TEST_F(ArchiveTest, TouchFailures) {
  write("lib.a", magic + member("a.o/", 1000, "a"));
  write("text.a", "not an archive\n");
  // The codes tell the failures apart: 1 for a missing member, -1 for a missing archive and -2 for
  // a file of another kind.
  EXPECT_EQ(1, ar_member_touch("lib.a", "b.o"));
  EXPECT_EQ(-1, ar_member_touch("missing.a", "a.o"));
  EXPECT_EQ(-2, ar_member_touch("text.a", "a.o"));
  std::vector<bool> results;
  std::string errors;
  {
    // The inner block ends the capture before the checks run, so their own failure messages are
    // not swallowed.
    output_test::capture_streams streams;
    for (const char* name : {"lib.a(b.o)", "missing.a(a.o)", "text.a(a.o)", "lib.a(a.o)"}) {
      results.push_back(touch_member(name));
    }
    errors = streams.err();
  }
  // The last name exists and succeeds, and it adds no line to the errors.
  EXPECT_EQ((std::vector<bool>{false, false, false, true}), results);
  EXPECT_EQ(
      "qormake: touch: Member 'b.o' does not exist in 'lib.a'\n"
      "qormake: touch: Archive 'missing.a' does not exist\n"
      "qormake: touch: 'text.a' is not a valid archive\n",
      errors);
}

TEST_F(ArchiveTest, MemberWildcards) {
  write("lib.a", magic + member("b.o/", 1, "b") + member("a.o/", 1, "a") + member("c.txt/", 1, "c") +
                     member(".h.o/", 1, "h"));
  EXPECT_EQ((std::vector<const char*>{}), archive_glob("lib.a", "x.o"));
  // The backslash makes the star an ordinary character, so this is not a wildcard and no search
  // results.
  EXPECT_TRUE(archive_glob("lib.a", "\\*.o").empty());
  EXPECT_TRUE(archive_glob("missing.a", "*.o").empty());
  // The archive holds b.o before a.o, so the result is sorted. The star does not match the leading
  // period of ".h.o".
  std::vector<const char*> names = archive_glob("lib.a", "*.o");
  ASSERT_EQ(2u, names.size());
  EXPECT_STREQ("lib.a(a.o)", names[0]);
  EXPECT_STREQ("lib.a(b.o)", names[1]);
  struct Case {
    const char* pattern;
    bool wildcard;
  };
  // An opening bracket counts only with its closing one. A backslash at the very end has no
  // character to escape, and the check must stop there.
  for (const Case& c : {Case{"*.o", true}, Case{"a?", true}, Case{"[ab]", true}, Case{"[ab", false},
                        Case{"\\*", false}, Case{"plain", false}, Case{"x\\", false}}) {
    EXPECT_EQ(c.wildcard, has_wildcard(c.pattern)) << c.pattern;
  }
}

}  // namespace
}  // namespace graph
