// The shared output buffer, the stack of running expansions and the main
// expansion loop: $$, $X, and the hand-off of $( and ${ references.
#include "vars/expand.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "run/messages.h"
#include "vars/expand_frame_internal.h"

namespace vars {

// Expands text by scanning for $ and appending literal pieces and variable values to one shared
// buffer. That buffer can move whenever it grows, so positions are kept as offsets or taken from
// the latest return value. Nested expansions that need a result of their own set the current
// buffer aside, work in a fresh one and then put the old one back. Each running scan is linked
// through innermost_frame, which lets pin_scanned_texts protect the texts still being read.
char* output_buffer = nullptr;
size_t output_buffer_size = 0;
const run::source_loc* reading_location = nullptr;
const run::source_loc* const* expansion_location = &reading_location;
scan_frame* innermost_frame = nullptr;
unsigned expansion_depth = 0;

namespace {

constexpr size_t initial_buffer_size = 200;

void install_fresh_buffer() {
  // The old pointer is overwritten without being freed, so a caller must have saved it first.
  output_buffer = static_cast<char*>(core::alloc_or_die(initial_buffer_size));
  output_buffer_size = initial_buffer_size;
  output_buffer[0] = '\0';
}

// Pointer comparison across unrelated objects goes through integers.
bool inside_output_buffer(const char* text) {
  if (!output_buffer) return false;
  uintptr_t at = reinterpret_cast<uintptr_t>(text);
  uintptr_t start = reinterpret_cast<uintptr_t>(output_buffer);
  return at >= start && at < start + output_buffer_size;
}

}  // namespace

char* take_buffer_and_restore(char* saved, size_t saved_size) {
  // Ownership of the current buffer passes to the caller, where restore_output_buffer would free
  // it.
  char* result = output_buffer;
  output_buffer = saved;
  output_buffer_size = saved_size;
  return result;
}

char* buffer_start() {
  if (!output_buffer) install_fresh_buffer();
  return output_buffer;
}

char* buffer_append(char* position, const char* bytes, size_t count) {
  size_t offset = static_cast<size_t>(position - output_buffer);
  // The 5 spare bytes leave room for a terminator at the returned position. With 200 bytes, offset
  // 190 and count 10 give 205, so the buffer grows to 400, the larger of 300 and 400.
  if (offset + count + 5 > output_buffer_size) {
    // The bytes may come from the buffer itself, which is about to move.
    bool from_buffer = inside_output_buffer(bytes);
    size_t from = from_buffer ? static_cast<size_t>(bytes - output_buffer) : 0;
    size_t wanted = offset + count + 100;
    size_t doubled = output_buffer_size * 2;
    output_buffer_size = doubled > wanted ? doubled : wanted;
    output_buffer = static_cast<char*>(core::realloc_or_die(output_buffer, output_buffer_size));
    if (from_buffer) bytes = output_buffer + from;
  }
  // Source and target may overlap when the bytes come from this buffer, which memcpy does not
  // allow.
  std::memmove(output_buffer + offset, bytes, count);
  return output_buffer + offset + count;
}

void save_output_buffer(char** buffer, size_t* size) {
  *buffer = output_buffer;
  *size = output_buffer_size;
  install_fresh_buffer();
}

void restore_output_buffer(char* buffer, size_t size) {
  std::free(output_buffer);
  output_buffer = buffer;
  output_buffer_size = size;
}

void enter_frame(scan_frame* frame, const char* text, size_t length) {
  // Tested before counting, so 5000 levels may be open and the next one is fatal.
  if (expansion_depth >= max_expansion_depth) {
    run::msg_fatal(current_expansion_location(), "expansion nested too deeply (more than %u levels)",
                   static_cast<unsigned>(max_expansion_depth));
  }
  ++expansion_depth;
  frame->outer = innermost_frame;
  frame->text = text;
  frame->length = length;
  frame->copy = nullptr;
  // Output written while scanning may move the buffer under the text.
  if (inside_output_buffer(text)) {
    frame->copy = core::strndup_or_die(text, length);
    frame->text = frame->copy;
  }
  innermost_frame = frame;
}

// Frames must be left in the reverse order of entering, because the outer link and the depth are
// restored from this one.
void leave_frame(scan_frame* frame) {
  std::free(frame->copy);
  innermost_frame = frame->outer;
  --expansion_depth;
}

void pin_scanned_texts() {
  for (scan_frame* frame = innermost_frame; frame; frame = frame->outer) {
    // A frame that has a copy already reads private text; copying again would lose the first
    // block.
    if (frame->copy) continue;
    frame->copy = core::strndup_or_die(frame->text, frame->length);
    frame->text = frame->copy;
  }
}

char* expand_into(char* position, const char* text, long length) {
  if (!position) position = buffer_start();
  // Kept as an offset, since appending may move the buffer and leave position dangling.
  size_t start = static_cast<size_t>(position - output_buffer);
  if (length == 0) {
    *position = '\0';
    return position;
  }
  scan_frame frame;
  enter_frame(&frame, text, length < 0 ? std::strlen(text) : static_cast<size_t>(length));
  char* output = position;
  size_t at = 0;
  for (;;) {
    // Read again on each turn, because pinning during a nested expansion can switch the frame to a
    // copy. The index stays valid as the bytes are the same.
    const char* base = frame.text;
    const void* dollar = std::memchr(base + at, '$', frame.length - at);
    size_t next = dollar ? static_cast<size_t>(static_cast<const char*>(dollar) - base) : frame.length;
    // For a$$b this first appends a, then the branch below adds one $, and the next turn finds no
    // further $ and appends b, giving a$b.
    output = buffer_append(output, base + at, next - at);
    if (!dollar) break;
    at = next + 1;
    if (at >= frame.length || base[at] == '\0') break;  // a final $ gives nothing
    char c = base[at];
    if (c == '$') {
      output = buffer_append(output, "$", 1);
    } else if (c == '(' || c == '{') {
      bool stop = false;
      output = expand_reference(output, &frame, &at, &stop);
      if (stop) break;
    } else {
      // Without brackets the name is a single character, so $XY is the value of X followed by a
      // literal Y.
      output = append_var_value(output, base + at, 1);
    }
    if (at >= frame.length || frame.text[at] == '\0') break;
    ++at;
  }
  *buffer_append(output, "", 0) = '\0';
  leave_frame(&frame);
  return output_buffer + start;
}

char* expand_text(const char* text) { return expand_into(nullptr, text, -1); }

char* expand_alloc(const char* text, graph::file_node* file) {
  char* saved;
  size_t saved_size;
  save_output_buffer(&saved, &saved_size);
  expand_for_file(text, file);
  // The fresh buffer itself becomes the result, without another copy, and the interrupted
  // expansion finds its own buffer untouched.
  return take_buffer_and_restore(saved, saved_size);
}

char* expand_range(const char* start, const char* end) {
  // Even an empty range returns an allocated string, so the caller can free every result alike. It
  // also keeps a length of 0 from reaching expand_into.
  if (end == start) return core::strdup_or_die("");
  long length = (!end || *end == '\0') ? -1 : static_cast<long>(end - start);
  char* saved;
  size_t saved_size;
  save_output_buffer(&saved, &saved_size);
  expand_into(nullptr, start, length);
  return take_buffer_and_restore(saved, saved_size);
}

char* expand_recursive_var(var_record* var, graph::file_node* file) {
  char* saved;
  size_t saved_size;
  save_output_buffer(&saved, &saved_size);
  // The returned position is not terminated; the empty append that follows makes sure there is
  // room for the terminator.
  char* end = append_recursive_value(output_buffer, var, file);
  *buffer_append(end, "", 0) = '\0';
  return take_buffer_and_restore(saved, saved_size);
}

void reset_expansion_for_tests() {
  // Frames are just unlinked below, not released, so no expansion may be running here.
  std::free(output_buffer);
  output_buffer = nullptr;
  output_buffer_size = 0;
  reading_location = nullptr;
  expansion_location = &reading_location;
  innermost_frame = nullptr;
  expansion_depth = 0;
}

}  // namespace vars
