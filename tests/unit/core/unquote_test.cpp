// scan_unquoted against a model that walks the text one character at a time
// through the class map: every class combination callers use (and some they
// do not) must stop at the same place and leave the same text.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>

#include "core/char_class.h"
#include "core/text.h"
#include "core/unquote.h"

namespace core {
namespace {

// The plain algorithm: stop at the first character of the classes, skip
// references with cc_dollar, halve the backslashes before a stop.
char* model_scan(char* text, uint16_t classes) {
  const uint16_t stop = static_cast<uint16_t>(classes | cc_nul);
  char* p = text;
  for (;;) {
    while (!char_is(*p, stop)) ++p;
    if (*p == '\0') return nullptr;
    if ((classes & cc_dollar) && *p == '$') {
      const char* end = reference_end(p);
      p = end ? const_cast<char*>(end) : p + std::strlen(p);
      continue;
    }
    size_t backslashes = backslashes_before(text, p);
    if (backslashes == 0) return p;
    size_t removed = (backslashes + 1) / 2;
    std::memmove(p - removed, p, std::strlen(p) + 1);
    p -= removed;
    if (backslashes % 2 == 0) return p;
    ++p;
  }
}

TEST(Unquote, ScanMatchesTheCharacterWalk) {
  build_char_class_map();
  const uint16_t masks[] = {
      0,
      cc_nul,
      cc_comment,
      cc_semicolon,
      cc_equals,
      cc_colon,
      cc_bar | cc_blank,
      cc_colon | cc_blank,
      cc_blank,
      cc_space,
      cc_semicolon | cc_comment | cc_dollar,
      cc_dollar,
      cc_percent | cc_dot | cc_comma,
      cc_dir_sep,
      cc_fn_name,                // too many members for a character set
      cc_fn_name | cc_semicolon  // the same, with another class
  };
  const char alphabet[] = "ab \t;#$=:%|.,/\\(){}\nxy";
  uint32_t seed = 12345;
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    seed = seed * 1103515245u + 12345u;
    const size_t length = (seed >> 16) % 24;
    for (size_t i = 0; i < length; ++i) {
      seed = seed * 1103515245u + 12345u;
      text += alphabet[(seed >> 16) % (sizeof alphabet - 1)];
    }
    for (uint16_t mask : masks) {
      SCOPED_TRACE(testing::Message() << "text \"" << text << "\" classes " << mask);
      std::string got = text;
      std::string want = text;
      char* got_at = scan_unquoted(got.data(), mask);
      char* want_at = model_scan(want.data(), mask);
      ASSERT_EQ(want_at == nullptr, got_at == nullptr);
      if (want_at) {
        EXPECT_EQ(want_at - want.data(), got_at - got.data());
      }
      EXPECT_STREQ(want.c_str(), got.c_str());
    }
  }
}

}  // namespace
}  // namespace core
