// The exit interceptor: a harness that keeps the process gets control back
// from finish_and_exit after the clean-up, once per run.
#include <gtest/gtest.h>

#include <csetjmp>

#include "run/exit.h"

namespace {

std::jmp_buf jump;
int step_runs = 0;
int seen_status = -1;

[[noreturn]] void back_to_test(int status) {
  seen_status = status;
  std::longjmp(jump, 1);
}

void count_step(int) { ++step_runs; }

TEST(ExitInterceptor, EachRunEndsWithItsCleanUpAndComesBack) {
  run::clear_exit_steps();
  run::add_exit_step(count_step);
  run::set_exit_interceptor(back_to_test);
  step_runs = 0;
  for (int status : {2, 1}) {
    if (setjmp(jump) == 0) run::finish_and_exit(status);
    EXPECT_EQ(status, seen_status);
  }
  // The clean-up ran for both runs: the first did not leave it marked started.
  EXPECT_EQ(2, step_runs);
  run::set_exit_interceptor(nullptr);
  run::clear_exit_steps();
}

}  // namespace
