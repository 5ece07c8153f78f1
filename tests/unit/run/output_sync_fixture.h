// A sink collecting the output of one target (-O target), with the output
// lock set up as the program sets it up.
#pragma once

#include <cinttypes>
#include <cstdio>

#include <gtest/gtest.h>

#include "../support/fresh_run.h"
#include "output_capture.h"

namespace output_test {

class OutputSync : public testing::Test {
 protected:
  void SetUp() override {
    test_support::fresh_run();
    run::settings.sync_mode = run::sync_type::target;
    // The lock's handle is already the published one, so setting up the
    // lock does not rebuild MAKEFLAGS in this test process.
    intptr_t handle = platform::output_lock_open(nullptr);
    ASSERT_NE(-1, handle);
    std::snprintf(handle_text_, sizeof handle_text_, "0x%" PRIxMAX, static_cast<uintmax_t>(handle));
    run::settings.sync_mutex = handle_text_;
    run::init_output(&sink_);
    run::current_output = &sink_;
  }
  void TearDown() override {
    run::close_output(&sink_);
    output_test::reset_output_state();
  }

  run::output_sink sink_;
  char handle_text_[40] = {};
};

}  // namespace output_test
