// Splitting a source into logical lines.  A file is read in blocks into one
// buffer that grows by doubling; a line is joined and cleaned in place there.
#include "read/line_source_internal.h"

#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "core/unquote.h"
#include "read/line_text_internal.h"
#include "run/interrupt.h"
#include "run/messages.h"

namespace reader {

namespace {

// The read buffer of a file starts at its size and a little (one read brings
// it all, and the next finds the end without a system call), within these
// bounds; a file of unknown size starts at the larger one.
constexpr size_t file_buffer_least = 64;
constexpr size_t file_buffer_most = 64 * 1024;

// Moves the logical line begun at `*start` (`done` bytes, then the unscanned
// bytes [*in, data_end)) to the buffer's start and reads more from the file,
// doubling the buffer while it is more than half full.  Returns false at the
// end of the file.
bool refill(line_source* source, char** start, char** out, char** in) {
  if (source->file_ended) return false;
  size_t done = static_cast<size_t>(*out - *start);
  size_t pending = static_cast<size_t>(source->data_end - *in);
  if (*start != source->buffer) std::memmove(source->buffer, *start, done);
  std::memmove(source->buffer + done, *in, pending);
  size_t used = done + pending;
  if (used >= source->buffer_size / 2) {
    source->buffer_size *= 2;
    source->buffer = static_cast<char*>(core::realloc_or_die(source->buffer, source->buffer_size));
  }
  *start = source->buffer;
  *out = source->buffer + done;
  *in = *out;
  char* free_start = source->buffer + used;
  // One byte stays free for the terminator of a last line without newline.
  size_t room = source->buffer_size - used - 1;
  long got = platform::read_makefile_stream(source->file, free_start, room);
  if (got < 0) run::msg_fatal_perror(source->where.file);
  source->data_end = free_start + got;
  source->file_ended = got == 0;
  return got != 0;
}

// Appends the physical line [in, end) to the logical line at `out`; a NUL
// hides the rest of the physical line, and a CR before the newline is
// dropped.  Returns the new end of the logical line.
char* append_physical(line_source* source, char* out, const char* in, const char* end, bool has_newline,
                      long lines_before) {
  const char* nul = static_cast<const char*>(std::memchr(in, '\0', static_cast<size_t>(end - in)));
  if (nul) {
    run::source_loc here{source->where.file, source->where.line + static_cast<unsigned long>(lines_before)};
    run::msg_error(&here, "warning: NUL character seen; rest of line ignored");
    end = nul;
  } else if (has_newline && end > in && end[-1] == '\r') {
    --end;
  }
  size_t length = static_cast<size_t>(end - in);
  if (out != in) std::memmove(out, in, length);
  return out + length;
}

long read_file_line(line_source* source) {
  if (!source->data_end) {
    source->buffer = static_cast<char*>(core::alloc_or_die(source->buffer_size));
    source->next_pos = source->data_end = source->buffer;
  }
  // [start, out) is the logical line so far; [in, data_end) is not yet scanned.
  char* start = source->next_pos;
  char* out = start;
  char* in = start;
  long lines = 0;
  for (;;) {
    char* newline = static_cast<char*>(std::memchr(in, '\n', static_cast<size_t>(source->data_end - in)));
    if (!newline) {
      if (refill(source, &start, &out, &in)) continue;
      if (lines == 0 && in == source->data_end) {
        source->next_pos = source->data_end;
        return -1;
      }
      out = append_physical(source, out, in, source->data_end, false, lines);
      *out = '\0';
      source->line = start;
      source->next_pos = source->data_end;
      return lines == 0 ? 1 : lines;
    }
    out = append_physical(source, out, in, newline, true, lines);
    ++lines;
    in = newline + 1;
    if (core::backslashes_before(start, out) % 2 == 0) {
      *out = '\0';
      source->line = start;
      source->next_pos = in;
      return lines;
    }
    *out++ = '\n';
  }
}

long read_text_line(line_source* source) {
  char* end = source->buffer + source->buffer_size;
  if (source->next_pos > end) return -1;
  char* start = source->next_pos;
  source->line = start;
  for (char* p = start;;) {
    char* newline = std::strchr(p, '\n');
    if (!newline) {
      source->next_pos = end + 1;
      return 0;
    }
    if (core::backslashes_before(start, newline) % 2 == 0) {
      *newline = '\0';
      source->next_pos = newline + 1;
      return 0;
    }
    p = newline + 1;
  }
}

}  // namespace

void init_file_source(line_source* source, platform::makefile_stream* file, const char* name, int64_t size) {
  *source = line_source{};
  source->file = file;
  source->where = run::source_loc{name, 1};
  // Room for the bytes, the terminator of a last line without newline, and
  // one more so that the first read comes back short at the end.
  const uint64_t wanted = size >= 0 ? static_cast<uint64_t>(size) + 2 : file_buffer_most;
  source->buffer_size = wanted < file_buffer_least  ? file_buffer_least
                        : wanted > file_buffer_most ? file_buffer_most
                                                    : static_cast<size_t>(wanted);
}

void init_text_source(line_source* source, char* text, const run::source_loc& where) {
  *source = line_source{};
  source->buffer = text;
  source->buffer_size = std::strlen(text);
  source->next_pos = text;
  source->line = text;
  source->where = where;
}

void release_line_source(line_source* source) {
  if (source->file) {
    std::free(source->buffer);
    source->buffer = nullptr;
    source->next_pos = source->data_end = source->line = nullptr;
  }
}

long read_logical_line(line_source* source) {
  run::safe_point();
  return source->file ? read_file_line(source) : read_text_line(source);
}

}  // namespace reader
