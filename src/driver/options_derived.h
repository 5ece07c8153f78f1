// The values derived from the switches after every decoding: the debug mask
// from -d and --debug, and the output-sync type from -O.
#pragma once

namespace driver {

// Adds the bits of -d and of every --debug word to debug_mask (fatal on an
// unknown word); sets verify_file_table, or clears -d when no bit is on.
void derive_debug_mask();
// Sets sync_mode from the -O text (fatal on an unknown type).
void derive_sync_mode();

}  // namespace driver
