// The message functions: info goes to standard output with no prefix,
// warning and error go through the message routines at the reading location.
#include "vars/functions_internal.h"

#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "run/messages.h"
#include "vars/expand.h"

namespace vars {

char* func_message(char* output, char** args, const char* name) {
  const char* text = args[0];
  size_t length = std::strlen(text);
  switch (name[0]) {
    case 'e':
      run::msg_fatal(reading_location, "%s", text);
    case 'w':
      run::msg_error(reading_location, "%s", text);
      break;
    default: {
      // One write for the line and its newline, so synchronised output keeps them together.
      char* line = static_cast<char*>(core::alloc_or_die(length + 2));
      std::memcpy(line, text, length);
      line[length] = '\n';
      line[length + 1] = '\0';
      run::write_text(false, line);
      std::free(line);
      break;
    }
  }
  return output;
}

}  // namespace vars
