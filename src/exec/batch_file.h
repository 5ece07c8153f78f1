// Temporary batch files for the command interpreter: each is made for one
// command and removed when that command has ended, or at the latest when the
// run ends, however it ends.
#pragma once

#include <string>

namespace exec {

// Makes a new batch file holding "@echo off" and then `body` (lines end in
// "\n", written as CR LF) and returns its path.  No file can be made: fatal.
std::string create_batch_file(const std::string& body);
// Removes a batch file made by create_batch_file; 0, or the error number of
// the failed removal.
int delete_batch_file(const std::string& path);
// Removes every batch file not removed yet.  Async-signal-safe, so that a
// second interrupt, which ends the process at once, still removes them.
void delete_live_batch_files();

}  // namespace exec
