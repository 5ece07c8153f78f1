// The directory cache: which files exist, answered from cached listings.
#pragma once

namespace graph {

// Creates the directory tables; called once at start-up.
void init_dir_tables();
// True when a file exists under `path`.
bool file_present(const char* path);
// The directory section of the data-base print.
void print_dir_table();

}  // namespace graph
