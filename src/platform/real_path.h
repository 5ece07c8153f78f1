// The canonical name of an existing file, as the realpath function gives it.
#pragma once

#include <string>

namespace platform {

// Stores in *out the canonical absolute name of the existing file `name`
// (`absolute` is `name` already made absolute without looking at the file
// system) and returns true; false when nothing exists there.
bool existing_real_path(const char* name, const char* absolute, std::string* out);

}  // namespace platform
