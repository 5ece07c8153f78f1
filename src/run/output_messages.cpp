// The message routines: prefix, text and ending composed whole in one
// growable buffer, then written to the current output in one piece.
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <string>

#include "platform/error_text.h"
#include "run/exit.h"
#include "run/messages.h"
#include "run/output.h"
#include "run/output_buffer.h"
#include "run/run_state.h"

namespace run {

namespace {

text_buffer message_buffer;

enum class message_kind { info, error, fatal };

// Composes the whole message in message_buffer.
void compose(message_kind kind, const source_loc* loc, bool with_prefix, const char* format, va_list args) {
  bool located = kind != message_kind::info && loc != nullptr && loc->file != nullptr;
  // Room for the usual message; the buffer grows for longer arguments.
  size_t needed = std::strlen(format) + std::strlen(self_name) + (located ? std::strlen(loc->file) : 0) +
                  (kind == message_kind::fatal ? 38 : 26);
  buffer_reserve(&message_buffer, needed);

  const char* stars = kind == message_kind::fatal ? "*** " : "";
  size_t length = 0;
  if (located) {
    length = buffer_append(&message_buffer, 0, "%s:%lu: %s", loc->file, loc->line, stars);
  } else if (kind != message_kind::info || with_prefix) {
    length = nesting_level == 0
                 ? buffer_append(&message_buffer, 0, "%s: %s", self_name, stars)
                 : buffer_append(&message_buffer, 0, "%s[%u]: %s", self_name, nesting_level, stars);
  }
  length = buffer_append_v(&message_buffer, length, format, args);
  buffer_append(&message_buffer, length, "%s", kind == message_kind::fatal ? ".  Stop.\n" : "\n");
}

// begin_output runs before composing: it may itself report (a lock that
// cannot be had), and that report must not overwrite our composed text.
void print_message(message_kind kind, const source_loc* loc, bool with_prefix, const char* format,
                   va_list args) {
  begin_output();
  compose(kind, loc, with_prefix, format, args);
  emit_output(current_output, kind != message_kind::info, message_buffer.data);
}

}  // namespace

void msg_info(bool with_prefix, const char* format, ...) {
  va_list args;
  va_start(args, format);
  print_message(message_kind::info, nullptr, with_prefix, format, args);
  va_end(args);
}

void msg_error(const source_loc* loc, const char* format, ...) {
  va_list args;
  va_start(args, format);
  print_message(message_kind::error, loc, false, format, args);
  va_end(args);
}

void msg_fatal(const source_loc* loc, const char* format, ...) {
  va_list args;
  va_start(args, format);
  print_message(message_kind::fatal, loc, false, format, args);
  va_end(args);
  finish_and_exit(2);
}

void msg_perror(const char* prefix, const char* name) {
  // Copied now: printing may itself change errno or the library's text buffer.
  std::string reason = platform::errno_text(errno);
  msg_error(nullptr, "%s%s: %s", prefix, name, reason.c_str());
}

void msg_fatal_perror(const char* name) {
  std::string reason = platform::errno_text(errno);
  msg_fatal(nullptr, "%s: %s", name, reason.c_str());
}

void write_text(bool to_error, const char* text) {
  if (text == nullptr || *text == '\0') return;
  begin_output();
  emit_output(current_output, to_error, text);
}

}  // namespace run
