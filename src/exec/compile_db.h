// The compilation database named by QORMAKE_COMPILE_COMMANDS: the compile
// commands this process runs are collected and merged into that file, which
// recursive and parallel sub-makes share, when the run ends.
#pragma once

namespace graph {
struct file_node;
}

namespace exec {

// Takes the database's name from the imported environment.  A relative name
// is made absolute (in the variable too, so sub-makes started in other
// directories add to the same file).
void setup_compile_db();
// Collects the compile commands among what `argv` runs for `file`; `text` is
// the command as written, used when -n left only a placeholder vector.
void record_compile_commands(char* const* argv, const char* text, graph::file_node* file);
// Merges what was collected into the database under its lock and forgets it;
// a failure is reported and changes nothing else.
void write_compile_db();

}  // namespace exec
