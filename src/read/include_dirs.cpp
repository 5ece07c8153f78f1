// Include directories.  The makefile-search work fills in the checks and the
// built-in directories; for now the -I list is only kept.
#include "read/include_dirs.h"

namespace reader {

const driver::text_list* include_dir_option = nullptr;

void setup_include_dirs(const driver::text_list* dirs) { include_dir_option = dirs; }

}  // namespace reader
