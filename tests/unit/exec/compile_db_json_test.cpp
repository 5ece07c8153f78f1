// The database text: escaping, and the merge of new entries into old text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exec/compile_db_json_internal.h"

namespace exec {
namespace {

// The tests cover two layers of the database text: append_json_string, which quotes one string,
// and merge_database, which combines old text with new entries into a complete new text. Merge
// results are compared byte for byte, so spacing and field order are part of what is checked. Some
// results are merged again to show that the output is itself acceptable input. A refused merge
// must leave the output string alone.
std::string json_string(const std::string& text) {
  std::string out;
  append_json_string(&out, text);
  return out;
}

TEST(CompileDbJson, Escaping) {
  struct Case {
    std::string text;
    const char* want;
  };
  const Case cases[] = {
      {"plain", "\"plain\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\dir\\a.c", "\"C:\\\\dir\\\\a.c\""},
      {"a\nb\tc\rd\be\ff", "\"a\\nb\\tc\\rd\\be\\ff\""},
      {std::string("x\x01y\x1f\x7f", 5), "\"x\\u0001y\\u001f\\u007f\""},
      {"caf\xc3\xa9", "\"caf\xc3\xa9\""},
      {"", "\"\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    EXPECT_EQ(c.want, json_string(c.text));
  }
}

// A null output leaves has_output false, so the field is left out of the text rather than written
// as an empty string.
compile_entry entry(const char* directory, const char* file, const char* output,
                    std::vector<std::string> args) {
  compile_entry e;
  e.directory = directory;
  e.file = file;
  e.arguments = std::move(args);
  if (output != nullptr) {
    e.output = output;
    e.has_output = true;
  }
  return e;
}

TEST(CompileDbJson, WritesNewDatabase) {
  std::string out;
  // Empty old text counts as a database without entries, and so does the blank text merged below.
  // The -DX argument holds a backslash and an n, not a newline, so its backslash is doubled.
  ASSERT_TRUE(merge_database("",
                             {entry("/d \"q\"", "a.c", "a.o", {"cc", "-DX=\"1\\n\"", "-c", "a.c"}),
                              entry("/d", "b.c", nullptr, {"cc", "-c", "b.c"})},
                             &out));
  EXPECT_EQ(
      "[\n"
      "  {\n"
      "    \"directory\": \"/d \\\"q\\\"\",\n"
      "    \"arguments\": [\"cc\", \"-DX=\\\"1\\\\n\\\"\", \"-c\", \"a.c\"],\n"
      "    \"file\": \"a.c\",\n"
      "    \"output\": \"a.o\"\n"
      "  },\n"
      "  {\n"
      "    \"directory\": \"/d\",\n"
      "    \"arguments\": [\"cc\", \"-c\", \"b.c\"],\n"
      "    \"file\": \"b.c\"\n"
      "  }\n"
      "]\n",
      out);
  std::string empty;
  ASSERT_TRUE(merge_database(" \n", {}, &empty));
  EXPECT_EQ("[\n]\n", empty);
}

TEST(CompileDbJson, MergeReplacesSameCompilationInPlace) {
  // Entries of other tools (a "command", extra fields, escapes) are kept as
  // they were written; one naming the same directory, file and output is
  // replaced where it stood.
  std::string existing =
      "[{\"directory\":\"/d\",\"command\":\"cc -c x.c\",\"file\":\"x.c\",\"n\":[1,-2.5e3,true,null,{}]},\n"
      " {\"file\": \"a.c\", \"directory\": \"\\/d\", \"output\": \"a.o\", \"arguments\": [\"old\"]},\n"
      " {\"directory\": \"/d\", \"file\": \"a.c\", \"arguments\": [\"no output\"]},\n"
      " {\"directory\": \"/\\u00e9\\ud83d\\ude00\", \"file\": \"u.c\", \"arguments\": []}]";
  std::string out;
  ASSERT_TRUE(merge_database(
      existing,
      {entry("/d", "a.c", "a.o", {"new"}), entry("/d", "b.c", nullptr, {"b"}),
       entry("/\xc3\xa9\xf0\x9f\x98\x80", "u.c", nullptr, {"u"}), entry("/d", "b.c", nullptr, {"b2"})},
      &out));
  // Kept entries retain their inner spacing, replaced ones take the new layout at the old
  // position, and the new b.c goes last.
  EXPECT_EQ(
      "[\n"
      "  {\"directory\":\"/d\",\"command\":\"cc -c x.c\",\"file\":\"x.c\",\"n\":[1,-2.5e3,true,null,{}]},\n"
      "  {\n"
      "    \"directory\": \"/d\",\n"
      "    \"arguments\": [\"new\"],\n"
      "    \"file\": \"a.c\",\n"
      "    \"output\": \"a.o\"\n"
      "  },\n"
      "  {\"directory\": \"/d\", \"file\": \"a.c\", \"arguments\": [\"no output\"]},\n"
      "  {\n"
      "    \"directory\": \"/\xc3\xa9\xf0\x9f\x98\x80\",\n"
      "    \"arguments\": [\"u\"],\n"
      "    \"file\": \"u.c\"\n"
      "  },\n"
      "  {\n"
      "    \"directory\": \"/d\",\n"
      "    \"arguments\": [\"b2\"],\n"
      "    \"file\": \"b.c\"\n"
      "  }\n"
      "]\n",
      out);
  // Merging the result again with nothing new changes nothing.
  std::string again;
  ASSERT_TRUE(merge_database(out, {}, &again));
  EXPECT_EQ(out, again);
}

TEST(CompileDbJson, RefusesWhatIsNoDatabase) {
  // The texts break the format in different ways: a root or element of the wrong type, a trailing
  // comma, text after the array, a raw control byte, an unknown escape, a misspelt literal and
  // structures left open.
  const char* texts[] = {"{}",
                         "[1]",
                         "[{]",
                         "[{\"a\":1}",
                         "[{\"a\":1},]",
                         "[] x",
                         "[{\"a\":\"\x01\"}]",
                         "[{\"a\":\"\\q\"}]",
                         "[{\"a\":tru}]",
                         "not json",
                         "[{\"a\":[[[[[[[[[[[[[[",
                         "[{\"a\":\"unterminated}]"};
  for (const char* text : texts) {
    SCOPED_TRACE(text);
    // Filled beforehand so that a merge which writes before it fails is noticed.
    std::string out = "unchanged";
    EXPECT_FALSE(merge_database(text, {entry("/d", "a.c", nullptr, {"cc"})}, &out));
    EXPECT_EQ("unchanged", out);
  }
  // Parsing that went one call deeper for each of these 100000 brackets could exhaust the stack,
  // so the merge must give up with false.
  std::string deep(100000, '[');
  std::string out;
  EXPECT_FALSE(merge_database("[{\"a\":" + deep, {}, &out));
}

// Byte 0xe9 announces a longer UTF-8 sequence, but a dot follows. That one byte becomes U+FFFD,
// written ef bf bd, and the dot is kept.
TEST(CompileDbJson, BytesThatAreNotUtf8BecomeReplacementCharacters) {
  // A name in another encoding must not make the file one that no reader,
  // the next merge included, accepts.
  EXPECT_EQ("\"caf\xef\xbf\xbd.c\"", json_string("caf\xe9.c"));
  std::string first;
  ASSERT_TRUE(merge_database("", {entry("/d", "caf\xe9.c", nullptr, {"cc"})}, &first));
  std::string second;
  // Succeeds only if the text written by the first merge can be parsed.
  EXPECT_TRUE(merge_database(first, {entry("/d", "b.c", nullptr, {"cc"})}, &second));
}

}  // namespace
}  // namespace exec
