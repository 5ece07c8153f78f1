// The directory cache: which files exist, answered from cached listings.
#pragma once

namespace core { struct glob_state; }

namespace graph {

// Creates the directory tables; called once at start-up.
void init_dir_tables();
// True when a file exists under `path`.
bool file_present(const char* path);
// Gives wildcard expansion the directory functions it lists and tests names with.
void setup_glob_hooks(core::glob_state* state);
// The directory section of the data-base print.
void print_dir_table();

}  // namespace graph
