// One call that puts the run-wide state of every room back to how a fresh run
// of the program starts, for unit-test fixtures.
#pragma once

namespace test_support {

// Empties the string cache, variables, expansion state, file table, directory
// cache, pattern rules, search paths, reading state and switch settings, and
// puts the output state back to the top level with no -w, no -O and no sink.
// Leaves the shell choice and loaded objects alone (tests that need them set
// them up).  Call it from SetUp, and from TearDown where a test leaves heap
// state behind.
void fresh_run();

}  // namespace test_support
