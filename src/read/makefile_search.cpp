// Start-up makefiles.  The makefile reader work fills in the reading; until
// then a run that finds a makefile stops, and one without any goes on with an
// empty list.
#include "read/makefile_search.h"

#include "driver/output.h"
#include "graph/dir_cache.h"

namespace reader {

graph::prereq* read_startup_makefiles(driver::text_list* makefiles) {
  static const char* const default_names[] = {"QORmakefile", "makefile", "Makefile", "makefile.mak"};
  bool any = makefiles != nullptr && makefiles->count > 0;
  for (const char* name : default_names) any = any || graph::file_present(name);
  if (any) driver::msg_fatal(nullptr, 0, "reading makefiles is not yet supported");
  return nullptr;
}

}  // namespace reader
