// Temporary files made for the program's own use: the anonymous files that
// collect output, and the named file made from a template.
#include <cerrno>
#include <cstdlib>

#include "platform/temp_file.h"
#include "run/messages.h"
#include "run/output.h"
#include "run/output_buffer.h"

namespace run {

int make_temp_fd() { return platform::open_anonymous_temp(); }

FILE* create_temp_from_template(char** name_out, const char* template_text) {
  char* name = new_text_copy(template_text);
  FILE* stream = platform::create_unique_file(name);
  if (stream == nullptr) {
    // No name is handed out for a file we did not create: the caller removes
    // the file it is given, and that must never be someone else's.
    int saved = errno;
    std::free(name);
    name = nullptr;
    errno = saved;
  }
  *name_out = name;
  return stream;
}

}  // namespace run
