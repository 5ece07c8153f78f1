// Finding the file behind a -lNAME prerequisite through .LIBPATTERNS.
#pragma once

#include "graph/timestamp.h"

namespace update {

// The interned path of the library that `text` ("-lNAME") names, or null when
// no pattern of .LIBPATTERNS gives an existing file.  With `time` given, the
// found file's time is stored there.
const char* find_library_file(const char* text, graph::timestamp* time);

}  // namespace update
