// info, warning and error: where their text goes and what they leave behind.
#include <string>

#include "../run/output_capture.h"
#include "expand_fixture.h"
#include "run/messages.h"

namespace {

using expand_test::ExpandFixture;

// Checks both effects of the message functions: the text they print and the empty string they
// leave in the expansion. info writes its bare text to standard output, while warning and error
// write to standard error with a prefix taken from vars::reading_location, or the program name
// when that is null.
class FuncMessagesTest : public ExpandFixture {
 protected:
  void SetUp() override {
    ExpandFixture::SetUp();
    output_test::reset_output_state();
    set("v", "value");
  }
};

TEST_F(FuncMessagesTest, InfoAndWarning) {
  static const run::source_loc line{"Makefile", 3};
  struct Case {
    const run::source_loc* at;
    const char* text;
    const char* result;
    const char* out;
    const char* err;
  };
  const Case cases[] = {
      {&line, "a$(info hi $(v))b", "ab", "hi value\n", ""},
      {&line, "$(info )", "", "\n", ""},
      {&line, "$(info a,b)", "", "a,b\n", ""},     // one argument: the comma stays
      {&line, "$(info  lead)", "", "lead\n", ""},  // blanks after the name go
      {&line, "x$(warning careful $(v))y", "xy", "", "Makefile:3: careful value\n"},
      {nullptr, "$(warning careful)", "", "", "qormake: careful\n"},
      {&line, "$(warning )", "", "", "Makefile:3: \n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    vars::reading_location = c.at;
    // Created anew for each row, after the location is set, so the comparisons below see only the
    // output of that row's expansion.
    output_test::capture_streams streams;
    EXPECT_EQ(c.result, expand(c.text));
    EXPECT_EQ(c.out, streams.out());
    EXPECT_EQ(c.err, streams.err());
  }
}

TEST_F(FuncMessagesTest, ErrorStopsAtTheReadingLocation) {
  static const run::source_loc line{"Makefile", 3};
  vars::reading_location = &line;
  // error ends the process, so the expansion runs in a child process and the test can go on to the
  // case without a location.
  EXPECT_EXIT(expand("$(error boom)"), ::testing::ExitedWithCode(2),
              "^Makefile:3: \\*\\*\\* boom\\.  Stop\\.\n$");
  vars::reading_location = nullptr;
  EXPECT_EXIT(expand("$(error $(v) here)"), ::testing::ExitedWithCode(2),
              "^qormake: \\*\\*\\* value here\\.  Stop\\.\n$");
}

}  // namespace
