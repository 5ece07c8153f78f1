// Token accounting at exit: every token taken goes back to the pool, the free
// one excepted, and the creator checks that the pool came back whole.
#include <string>

#include <gtest/gtest.h>

#include "exec/jobs.h"
#include "exec/jobserver.h"
#include "platform/jobserver_semaphore.h"
#include "run/output.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "../run/output_capture.h"

namespace {

// Runs the jobserver's exit accounting against a real pool of four tokens. The fixture creates the
// pool before a test and closes it afterwards, and the tests then take tokens from the semaphore
// directly and set the held count by hand. The count includes the free token, which never came
// from the pool, so it normally stands one above the number of takes. What the cleanup says is
// read from captured standard error, and what it did is read from the shared settings and
// counters.
std::string capture_stderr(void (*action)()) {
  output_test::reset_output_state();
  output_test::capture_streams streams;
  action();
  return streams.err();
}

class JobserverCleanup : public testing::Test {
 protected:
  void SetUp() override {
    run::settings.job_slot_limit = 4;
    exec::create_jobserver();
  }
  void TearDown() override {
    platform::sem_close();
    exec::tokens_held = 0;
    run::created_slot_count = 0;
    run::settings.job_slot_limit = 1;
  }
};

TEST_F(JobserverCleanup, CreatingTurnsTheLimitIntoAPool) {
  EXPECT_EQ(0u, run::settings.job_slot_limit);
  // Creating the pool moves the limit of 4 into the created count and leaves 0 in the setting.
  EXPECT_EQ(4u, run::created_slot_count);
  ASSERT_NE(nullptr, run::settings.jobserver_name);
  EXPECT_EQ(std::string(platform::sem_name()), run::settings.jobserver_name);
}

TEST_F(JobserverCleanup, AFailedRunGivesBackAllButTheFreeToken) {
  ASSERT_TRUE(platform::sem_try_take());
  ASSERT_TRUE(platform::sem_try_take());
  // Two tokens were taken from the pool and the third is the free one, so two have to go back.
  exec::tokens_held = 3;
  std::string err = capture_stderr([] { exec::jobserver_cleanup(2); });
  EXPECT_EQ("", err);
  EXPECT_EQ(0u, exec::tokens_held);
  EXPECT_FALSE(platform::sem_active());
  EXPECT_EQ(1u, run::settings.job_slot_limit);
  EXPECT_EQ(nullptr, run::settings.jobserver_name);
}

TEST_F(JobserverCleanup, OtherStatusesReportHeldTokensAndStillGiveThemBack) {
  ASSERT_TRUE(platform::sem_try_take());
  exec::tokens_held = 2;
  std::string err = capture_stderr([] { exec::jobserver_cleanup(0); });
  EXPECT_NE(std::string::npos, err.find("INTERNAL: Exiting with 2 jobserver tokens (should be 0)!"));
  // One take plus the free token makes 2 held. One goes back, the pool is at 4 again, and the
  // second message stays away.
  EXPECT_EQ(std::string::npos, err.find("available"));
}

TEST_F(JobserverCleanup, ALostTokenIsReportedByTheCreator) {
  ASSERT_TRUE(platform::sem_try_take());
  // The token taken above is not in the held count, so nothing gives it back and the creator finds
  // 4 - 1 = 3.
  std::string err = capture_stderr([] { exec::jobserver_cleanup(0); });
  EXPECT_NE(std::string::npos, err.find("INTERNAL: Exiting with 3 jobserver tokens available; should be 4!"));
}

}  // namespace
