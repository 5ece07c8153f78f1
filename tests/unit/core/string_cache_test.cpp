// String cache: one address per text, block placement and retirement, and
// the statistics report.
#include "core/string_cache.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace core {
namespace {

class StringCache : public testing::Test {
 protected:
  void SetUp() override {
    init_string_cache();
    reset_string_cache_for_tests();
  }

  static std::string report() {
    FILE* stream = std::tmpfile();
    if (!stream) return "<no temporary file>";
    print_string_cache_stats_to(stream, "#");
    std::string text;
    std::rewind(stream);
    for (int c; (c = std::fgetc(stream)) != EOF;) text += static_cast<char>(c);
    std::fclose(stream);
    return text;
  }

  // The report line that starts with `start`, without its newline.
  static std::string report_line(const char* start) {
    std::string text = report();
    size_t at = text.find(start);
    if (at == std::string::npos) return "<missing>";
    return text.substr(at, text.find('\n', at) - at);
  }
};

TEST_F(StringCache, SameTextSameAddress) {
  std::string text = "alpha";
  const char* first = intern_string(text.c_str());
  const char* second = intern_string("alpha");
  EXPECT_EQ(first, second);
  EXPECT_NE(text.c_str(), first);
  EXPECT_NE(first, intern_string("Alpha"));
  EXPECT_EQ(first, intern_string(first));
}

TEST_F(StringCache, ReportWithOneBlock) {
  intern_string("alpha");
  intern_string("alpha");
  EXPECT_EQ(
      "\n# strcache buffers: 1 (0) / strings = 1 / storage = 6 B / avg = 6 B\n"
      "# current buf: size = 8174 B / used = 6 B / count = 1 / avg = 6 B\n"
      "\n# strcache performance: lookups = 2 / hit rate = 50%\n"
      "# hash-table stats:\n# Load=1/8192=0%, Rehash=0, Collisions=0/2=0%",
      report());
}

TEST_F(StringCache, ReportWithOtherBlocks) {
  // a: block 1.  b: longer than a block, so 16366-byte block 2 in front.
  // c: only block 1 has room; it is then below an average string and retires
  // from behind block 2.  d joins block 2.  e: block 3, in front of block 2.
  const std::string texts[] = {std::string(99, 'a'), std::string(8999, 'b'), std::string(7999, 'c'),
                               std::string(7, 'd'), std::string(9999, 'e')};
  for (const std::string& text : texts) intern_string(text.c_str());
  intern_string(texts[0].c_str());
  EXPECT_EQ(
      "\n# strcache buffers: 3 (1) / strings = 5 / storage = 27108 B / avg = 5421 B\n"
      "# current buf: size = 16366 B / used = 10000 B / count = 1 / avg = 10000 B\n"
      "# other used: total = 17108 B / count = 4 / avg = 4277 B\n"
      "# other free: total = 7432 B / max = 7358 B / min = 74 B / avg = 3716 B\n"
      "\n# strcache performance: lookups = 6 / hit rate = 16%\n"
      "# hash-table stats:\n# Load=5/8192=0%, Rehash=0, Collisions=0/6=0%",
      report());
}

TEST_F(StringCache, EmptyCacheReport) { EXPECT_EQ("\n# No strcache buffers\n", report()); }

TEST_F(StringCache, LengthBoundedIntern) {
  const char* abc = intern_string_len("abcdef", 3);
  EXPECT_STREQ("abc", abc);
  EXPECT_EQ(abc, intern_string("abc"));
  EXPECT_EQ(abc, intern_string_len("abc", 3));
  EXPECT_STREQ("", intern_string_len("abc", 0));
}

TEST_F(StringCache, StringFillingAFreshBlockRetiresIt) {
  std::string text(8173, 'x');
  const char* copy = intern_string(text.c_str());
  EXPECT_EQ(text, copy);
  EXPECT_EQ("\n# No strcache buffers\n", report());
  EXPECT_TRUE(is_interned(copy + 8173));
}

TEST_F(StringCache, LongerStringRaisesTheBlockSize) {
  intern_string(std::string(8174, 'x').c_str());
  EXPECT_EQ("# current buf: size = 16366 B / used = 8175 B / count = 1 / avg = 8175 B",
            report_line("# current"));
  // Too big for the 8191 bytes left: a new block of the raised size, retired
  // at once with 16366 - 9001 bytes free.
  intern_string(std::string(9000, 'y').c_str());
  EXPECT_EQ("# other free: total = 7365 B / max = 7365 B / min = 7365 B / avg = 7365 B",
            report_line("# other free"));
}

TEST_F(StringCache, StringBeyondSixtyFourKilobytes) {
  intern_string("a");
  std::string text(100000, 'q');
  text[99999] = 'z';
  const char* copy = intern_string(text.c_str());
  EXPECT_EQ(text, copy);
  EXPECT_EQ(copy, intern_string(text.c_str()));
  EXPECT_TRUE(is_interned(copy + 100000));
  // The block of 8192 * 12 + 8174 bytes is retired at once, 6477 bytes free.
  EXPECT_EQ("# current buf: size = 106478 B / used = 2 B / count = 1 / avg = 2 B", report_line("# current"));
  EXPECT_EQ("# other free: total = 6477 B / max = 6477 B / min = 6477 B / avg = 6477 B",
            report_line("# other free"));
}

TEST_F(StringCache, MembershipCoversTheCopyAndItsNul) {
  std::string text = "name";
  const char* copy = intern_string(text.c_str());
  for (size_t i = 0; i <= 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(is_interned(copy + i));
  }
  EXPECT_FALSE(is_interned(copy + 5));
  EXPECT_FALSE(is_interned(text.c_str()));
  EXPECT_FALSE(is_interned("name"));
}

// The hashes computed while interning are handed on for the text's address.
TEST_F(StringCache, RecentInternsKeepTheirHashes) {
  std::string text = "out/d1/t1.o";
  const char* copy = intern_string(text.c_str());
  ht_key_hashes hashes;
  ASSERT_TRUE(recent_intern_hashes(copy, &hashes));
  EXPECT_EQ(string_hash_primary(text.c_str()), hashes.primary);
  EXPECT_TRUE(hashes.step == 0 || hashes.step == (string_hash_step(text.c_str()) | 1));
  EXPECT_FALSE(recent_intern_hashes(text.c_str(), &hashes));
  reset_string_cache_for_tests();
  EXPECT_FALSE(recent_intern_hashes(copy, &hashes));
}

// Membership is decided among many blocks, whatever order they lie in.
TEST_F(StringCache, MembershipAcrossManyBlocks) {
  std::string text(4000, 'x');
  std::vector<const char*> copies;
  for (int i = 0; i < 40; ++i) {
    text[0] = static_cast<char>('A' + i);
    copies.push_back(intern_string(text.c_str()));
  }
  std::string outside = text;
  for (const char* copy : copies) {
    EXPECT_TRUE(is_interned(copy));
    EXPECT_TRUE(is_interned(copy + 4000));
  }
  EXPECT_FALSE(is_interned(outside.c_str()));
}

}  // namespace
}  // namespace core
