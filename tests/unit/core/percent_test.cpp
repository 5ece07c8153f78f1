// The percent finders: unquoting in place, and in a copy for interned names.
#include <gtest/gtest.h>

#include <string>

#include "core/string_cache.h"
#include "core/percent.h"

namespace core {
namespace {

TEST(Percent, Position) {
  struct Case {
    const char* text;
    const char* after;  // the text after unquoting
    int at;             // position of the real %, -1 for none
  };
  const Case cases[] = {
      {"a%b", "a%b", 1},       {"%", "%", 0},           {"abc", "abc", -1},    {"a\\%b", "a%b", -1},
      {"a\\\\%b", "a\\%b", 2}, {"a\\%b%c", "a%b%c", 3}, {"a\\b%", "a\\b%", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::string text = c.text;
    char* found = percent_position(text.data());
    EXPECT_EQ(c.after, std::string(text.c_str()));
    EXPECT_EQ(c.at, found != nullptr ? found - text.data() : -1);
  }
}

TEST(Percent, PositionInterned) {
  core::init_string_cache();
  const char* plain = core::intern_string("a%b");
  const char* name = plain;
  EXPECT_EQ(plain + 1, percent_position_interned(&name));
  EXPECT_EQ(plain, name);

  const char* quoted = core::intern_string("x\\%y%z");
  name = quoted;
  const char* found = percent_position_interned(&name);
  EXPECT_STREQ("x%y%z", name);
  EXPECT_EQ(core::intern_string("x%y%z"), name);
  EXPECT_EQ(name + 3, found);
  EXPECT_STREQ("x\\%y%z", quoted);  // the interned original is untouched
}

}  // namespace
}  // namespace core
