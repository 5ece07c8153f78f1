// Confinement is off unless a harness turns it on.
#include <gtest/gtest.h>

#include "platform/confinement.h"

namespace {

TEST(Confinement, OffByDefault) {
  EXPECT_TRUE(platform::may_reach_path("/"));
  EXPECT_TRUE(platform::may_start_process());
  EXPECT_TRUE(platform::may_use_user_database());
}

}  // namespace
