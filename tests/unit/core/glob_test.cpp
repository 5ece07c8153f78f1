// Wildcard expansion over a real directory tree, and over hooks that fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "../support/scratch.h"
#include "core/glob.h"
#include "platform/paths.h"

namespace core {
namespace {

class GlobTest : public testing::Test {
 protected:
  void SetUp() override {
    root = scratch.path();
    ASSERT_NE("", root);
    for (const char* file :
         {"a.c", "b.c", ".h.c", "sub/x.c", "sub/y.h", "sub/deep/z.c", "other/x.c", ".hid/q.c"}) {
      ASSERT_TRUE(test_support::write_file(scratch / file));
    }
  }

  // The matches of `pattern` under the root, relative to it and sorted.
  std::vector<std::string> matches(const std::string& pattern, glob_state* state = nullptr) {
    glob_state own;
    if (state == nullptr) state = &own;
    int rc = glob((root + "/" + pattern).c_str(), state);
    std::vector<std::string> found;
    for (const std::string& path : state->paths) found.push_back(path.substr(root.size() + 1));
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found.empty() ? glob_no_match : glob_success, rc);
    return found;
  }

  test_support::scratch_dir scratch{"glob"};
  std::string root;
};

using names = std::vector<std::string>;

TEST_F(GlobTest, Patterns) {
  struct Case {
    const char* pattern;
    names want;
  };
  const Case cases[] = {
      {"*.c", {"a.c", "b.c"}},
      {".*.c", {".h.c"}},
      {"?.c", {"a.c", "b.c"}},
      {"[a].c", {"a.c"}},
      {"*/x.c", {"other/x.c", "sub/x.c"}},
      {"*/*", {"other/x.c", "sub/deep", "sub/x.c", "sub/y.h"}},
      {"sub/*/*.c", {"sub/deep/z.c"}},
      {"*/", {"other/", "sub/"}},
      {"s*//d*", {"sub//deep"}},
      {"a.c", {"a.c"}},  // spelt out: present
      {"zz.c", {}},      // spelt out: absent
      {"*.zz", {}},
      {"missing/*.c", {}},
      {"a.c/*", {}},  // not a directory
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(c.want, matches(c.pattern));
  }
}

// A backslash takes the special meaning from the next character on every
// platform, also where it separates directories (a Windows name cannot hold
// '*', so there a quoted star matches nothing).
TEST_F(GlobTest, Backslash) {
  if (platform::is_dir_separator('\\')) {
    EXPECT_EQ(names{}, matches("sub\\*.c"));
    return;
  }
  ASSERT_TRUE(test_support::write_file(scratch / "star*name"));
  EXPECT_EQ(names{"star*name"}, matches("star\\*name"));
  EXPECT_EQ(names{}, matches("star\\*"));
}

// A directory whose listing cannot be opened contributes nothing.
TEST_F(GlobTest, UnreadableDirectory) {
  glob_state state;
  state.hooks.open_dir = [](const char*) -> void* { return nullptr; };
  EXPECT_EQ(names{}, matches("*.c", &state));
  EXPECT_EQ(names{"a.c"}, matches("a.c", &state));
}

}  // namespace
}  // namespace core
