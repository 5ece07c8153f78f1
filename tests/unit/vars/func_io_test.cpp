// The functions that reach outside: file (write, append, read and their
// failures) and the newline folding of shell output.
#include <cstdio>
#include <string>

#include "../support/scratch.h"
#include "expand_fixture.h"
#include "run/messages.h"
#include "vars/functions_internal.h"

namespace {

using expand_test::ExpandFixture;

// The text of `path` as a text file: the file function writes the system's
// own line ends (CR LF on Windows), which a text read turns back into '\n'.
std::string read_whole(const std::string& path) {
  std::string text;
  std::FILE* file = std::fopen(path.c_str(), "r");
  if (!file) return "<missing>";
  int c;
  while ((c = std::fgetc(file)) != EOF) text.push_back(static_cast<char>(c));
  std::fclose(file);
  return text;
}

class FuncIoTest : public ExpandFixture {
 protected:
  void SetUp() override {
    ExpandFixture::SetUp();
    dir_ = scratch_.path();
    ASSERT_NE("", dir_);
    set("D", dir_.c_str());
  }
  test_support::scratch_dir scratch_{"func_io"};
  std::string dir_;
};

TEST_F(FuncIoTest, FileWritesAppendsAndReads) {
  struct Case {
    const char* text;
    const char* content;  // of $(D)/out afterwards
  };
  const Case cases[] = {
      {"$(file >$(D)/out,hello)", "hello\n"},
      {"$(file >>$(D)/out,more)", "hello\nmore\n"},
      {"$(file >> $(D)/out,ends\n)", "hello\nmore\nends\n"},  // a final newline is not doubled
      {"$(file >$(D)/out)", ""},                              // truncated, nothing written
      {"$(file >$(D)/out,)", "\n"},                           // an empty text writes a newline
      {"$(file >$(D)/out,a,b)", "a,b\n"},
      {"$(file >>$(D)/out)", "a,b\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ("", expand(c.text));
    EXPECT_EQ(c.content, read_whole(dir_ + "/out"));
  }
  expand("$(file >$(D)/two,x\n\n)");
  EXPECT_EQ("[x\n]", expand("[$(file <$(D)/two)]"));  // one final newline goes
  EXPECT_EQ("[]", expand("[$(file <$(D)/missing)]"));
}

TEST_F(FuncIoTest, FileFailuresAreFatal) {
  static const run::source_loc line{"Makefile", 4};
  vars::reading_location = &line;
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"$(file out,x)", "^Makefile:4: \\*\\*\\* Invalid file operation: out\\.  Stop\\.\n$"},
      {"$(file  <x,y)", "Invalid file operation: <x"},
      {"$(file >$(D)/no/such,x)",
       "^Makefile:4: \\*\\*\\* open: .*/no/such: No such file or directory\\.  Stop"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EXIT(expand(c.text), ::testing::ExitedWithCode(2), c.message);
  }
}

TEST_F(FuncIoTest, FoldNewlines) {
  struct Case {
    const char* text;
    bool trim;
    const char* want;
  };
  const Case cases[] = {
      {"a\nb\n", true, "a b"}, {"a\n\n\n", true, "a"}, {"a\r\nb\r\n", true, "a b"}, {"a\rb", true, "a\rb"},
      {"a\n \n", true, "a  "}, {"\n\n", true, ""},     {"a\n\n", false, "a "},      {"a\r\n", false, "a"},
      {"a", false, "a"},       {"", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    size_t length = vars::fold_newlines(text.data(), text.size(), c.trim);
    EXPECT_EQ(c.want, text.substr(0, length));
  }
}

}  // namespace
