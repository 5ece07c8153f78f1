// The file function.  Every write is checked up to the close, so a full disk
// stops the run instead of leaving a silently short file.
#include "vars/functions_internal.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/text.h"
#include "platform/confinement.h"
#include "platform/error_text.h"
#include "run/fs_changes.h"
#include "run/messages.h"
#include "vars/expand.h"

namespace vars {

namespace {

[[noreturn]] void file_failure(const char* what, const char* file_name, int error_number) {
  const char* reason = platform::errno_text(error_number);
  run::msg_fatal(reading_location, "%s: %s: %s", what, file_name, reason);
}

[[noreturn]] void invalid_operation(const char* operation) {
  run::msg_fatal(reading_location, "Invalid file operation: %s", operation);
}

void write_file(const char* file_name, bool append, const char* text) {
  FILE* file = platform::may_reach_path(file_name) ? std::fopen(file_name, append ? "a" : "w") : nullptr;
  if (!file) file_failure("open", file_name, errno);
  if (text) {
    size_t length = std::strlen(text);
    bool add_newline = length == 0 || text[length - 1] != '\n';
    if (std::fwrite(text, 1, length, file) != length || (add_newline && std::fputc('\n', file) == EOF) ||
        std::fflush(file) != 0) {
      file_failure("write", file_name, errno);
    }
  }
  if (std::fclose(file) != 0) file_failure("write", file_name, errno);
  run::note_fs_change();
}

// Appends the contents of the file, without one final newline; a file that
// cannot be opened reads as empty.
char* read_file(char* output, const char* file_name) {
  FILE* file = platform::may_reach_path(file_name) ? std::fopen(file_name, "r") : nullptr;
  if (!file) return output;
  char block[4096];
  size_t count;
  bool ends_in_newline = false;
  while ((count = std::fread(block, 1, sizeof block, file)) > 0) {
    output = buffer_append(output, block, count);
    ends_in_newline = block[count - 1] == '\n';
  }
  if (std::ferror(file)) file_failure("read", file_name, errno);
  std::fclose(file);
  return ends_in_newline ? output - 1 : output;
}

}  // namespace

char* func_file(char* output, char** args, const char*) {
  const char* operation = args[0];
  if (operation[0] == '<') {
    if (args[1]) invalid_operation(operation);
    return read_file(output, core::skip_blanks(operation + 1));
  }
  if (operation[0] != '>') invalid_operation(operation);
  bool append = operation[1] == '>';
  const char* file_name = core::skip_blanks(operation + (append ? 2 : 1));
  write_file(file_name, append, args[1]);
  return output;
}

}  // namespace vars
