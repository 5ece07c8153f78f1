// Makefiles opened for reading: one open and one status call each, the
// status giving both the kind of file (a directory is refused) and the time
// the makefile stage compares after remaking it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/file_time.h"

namespace platform {

struct makefile_stream;

// What opening a makefile learned of it from the open file itself.
struct makefile_status {
  bool timed = false;  // the system gave the status: mtime holds the time
  file_time mtime;     // modification time
  int64_t size = -1;   // bytes in the file; -1 when it is no regular file (a pipe, a device)
};

// Opens the makefile `name` for reading as text, not inherited by children,
// and fills *status; null with errno set when it cannot be opened (EISDIR for
// a directory).  The caller closes it with close_makefile_stream.
makefile_stream* open_makefile_stream(const char* name, makefile_status* status);
// Reads up to `size` bytes into `buffer` (a CR LF pair may reach the caller
// whole: dropping the CR is the line reader's work); interrupted reads are
// retried.  The count read, 0 at the end of the file, or -1 with errno set.
long read_makefile_stream(makefile_stream* stream, char* buffer, size_t size);
// Closes the makefile and releases the stream.
void close_makefile_stream(makefile_stream* stream);

}  // namespace platform
