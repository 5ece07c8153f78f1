// The Windows layer cannot confine a process: asking for it fails and
// changes nothing.
#include <gtest/gtest.h>

#include "platform/confinement.h"

namespace {

TEST(WindowsConfinement, UnsupportedAndLeftOff) {
  EXPECT_FALSE(platform::confinement_supported());
  EXPECT_FALSE(platform::confine_to_directory("C:/confined"));
  EXPECT_TRUE(platform::may_reach_path("C:/elsewhere"));
  EXPECT_TRUE(platform::may_start_process());
}

}  // namespace
