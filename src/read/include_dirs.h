// The directories searched for included makefiles (-I and the built-in ones).
#pragma once

#include "driver/options.h"

namespace reader {

extern const driver::text_list* include_dir_option;  // the -I list as given

// Builds the include-directory list from the -I list.
void setup_include_dirs(const driver::text_list* dirs);

}  // namespace reader
