// Finding and reading the start-up makefiles (-f, MAKEFILES, default names).
#pragma once

#include <cstdint>

#include "driver/options.h"

namespace graph { struct prereq; }

namespace reader {

// Makefile read flags, kept in change_mark of each makefile_list entry.
enum : uint8_t { mf_no_default_goal = 1, mf_included = 2, mf_optional = 4, mf_no_tilde = 8 };

// Reads MAKEFILES, then the -f makefiles (their list entries become the names
// recorded) or the first default makefile; returns the makefile list.
graph::prereq* read_startup_makefiles(driver::text_list* makefiles);

}  // namespace reader
