// The driver's own entry points: the data-base print, the version banner and
// the whole main sequence.  Only the driver includes this header.
#pragma once

namespace driver {

// Prints the -p data base: frame, then each subsystem's section in fixed order.
void dump_data_base();
// Prints the two banner lines once per process ("# " before each under -p).
void show_version();
// Runs the whole main sequence on the process arguments; never returns.
[[noreturn]] void run_main_sequence(int argc, char** argv);

}  // namespace driver
