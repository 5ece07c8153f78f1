// The record of running jobs' targets.  A signal handler may read it at any
// point of the main path (on Windows, from the console's thread while the
// main thread goes on), so an entry is filled before it is marked live and
// changed only while it is not; entries are never freed, only reused for
// later jobs, and the message space is replaced, never freed.
#include "exec/unfinished_targets_internal.h"

#include <csignal>
#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "exec/jobs.h"
#include "graph/archive.h"
#include "graph/file_table.h"
#include "graph/timestamp.h"
#include "platform/file_stamp.h"
#include "platform/process.h"
#include "run/run_state.h"

namespace exec {

namespace {

struct watched_target {
  const char* name;          // the file's name, interned for the run
  const char* on_behalf_of;  // the job's file for a file it also makes, else null
  platform::file_stamp before;
};

}  // namespace

struct target_watch {
  target_watch* next;
  volatile std::sig_atomic_t live;
  unsigned count;
  unsigned capacity;
  watched_target* targets;
};

namespace {

target_watch* volatile watches = nullptr;

// Room to compose one deletion line in, grown on the main path to fit the
// longest line a watched target may need.
struct message_space {
  size_t capacity;
  char* text;
};
message_space* volatile space = nullptr;

void reserve_space(size_t needed) {
  message_space* current = space;
  if (current != nullptr && current->capacity >= needed) return;
  size_t capacity = current != nullptr && 2 * current->capacity > needed ? 2 * current->capacity : needed;
  auto* grown = static_cast<message_space*>(core::alloc_or_die(sizeof(message_space) + capacity));
  grown->capacity = capacity;
  grown->text = reinterpret_cast<char*>(grown + 1);
  // The old space stays allocated: a handler on another thread may be
  // composing in it right now.
  space = grown;
}

bool may_delete(const graph::file_node* file) {
  return !file->is_precious && !file->is_phony && !graph::is_member_name(file->name);
}

target_watch* free_watch() {
  for (target_watch* watch = watches; watch != nullptr; watch = watch->next) {
    if (watch->live == 0) return watch;
  }
  auto* watch = static_cast<target_watch*>(core::alloc_or_die(sizeof(target_watch)));
  watch->live = 0;
  watch->count = 0;
  watch->capacity = 0;
  watch->targets = nullptr;
  watch->next = watches;
  watches = watch;
  return watch;
}

void add_target(target_watch* watch, const graph::file_node* file, const char* on_behalf_of) {
  if (!may_delete(file)) return;
  if (watch->count == watch->capacity) {
    unsigned capacity = watch->capacity == 0 ? 2 : 2 * watch->capacity;
    auto* grown = static_cast<watched_target*>(core::alloc_or_die(capacity * sizeof(watched_target)));
    if (watch->count != 0) std::memcpy(grown, watch->targets, watch->count * sizeof(watched_target));
    // Not live while it is being filled: no handler reads the old array.
    std::free(watch->targets);
    watch->targets = grown;
    watch->capacity = capacity;
  }
  watched_target& target = watch->targets[watch->count++];
  target.name = file->name;
  target.on_behalf_of = on_behalf_of;
  // A file the update walk found missing needs no status call: any file
  // there now was made by the job, as the orderly clean-up sees it too.
  if (file->known_mtime != graph::ts_absent)
    target.before = platform::read_file_stamp(file->name);
  else
    target.before = platform::file_stamp{};
  size_t behalf_length = on_behalf_of != nullptr ? std::strlen(on_behalf_of) : 0;
  reserve_space(std::strlen(run::self_name) + std::strlen(file->name) + behalf_length + 64);
}

// Appends `text` to the line at *length, within the space's capacity.
void append(message_space* room, size_t* length, const char* text) {
  for (; *text != '\0' && *length < room->capacity; ++text) room->text[(*length)++] = *text;
}

void append_number(message_space* room, size_t* length, unsigned number) {
  char digits[12];
  unsigned count = 0;
  do {
    digits[count++] = static_cast<char>('0' + number % 10);
    number /= 10;
  } while (number != 0 && count < sizeof digits);
  while (count > 0 && *length < room->capacity) room->text[(*length)++] = digits[--count];
}

// "<program>[<level>]: *** [<job>] Deleting file '<name>'", as msg_error
// writes it, in one write.
void report_deletion(const watched_target& target) {
  message_space* room = space;
  if (room == nullptr) return;
  size_t length = 0;
  append(room, &length, run::self_name);
  if (run::nesting_level != 0) {
    append(room, &length, "[");
    append_number(room, &length, run::nesting_level);
    append(room, &length, "]");
  }
  append(room, &length, ": *** ");
  if (target.on_behalf_of != nullptr) {
    append(room, &length, "[");
    append(room, &length, target.on_behalf_of);
    append(room, &length, "] ");
  }
  append(room, &length, "Deleting file '");
  append(room, &length, target.name);
  append(room, &length, "'\n");
  platform::write_error_text(room->text, static_cast<unsigned long>(length));
}

}  // namespace

void watch_job_targets(job_child* job) {
  if (job->watch != nullptr) return;
  target_watch* watch = free_watch();
  watch->count = 0;
  graph::file_node* file = job->target_file;
  add_target(watch, file, nullptr);
  for (graph::prereq* also = file->also_makes; also != nullptr; also = also->next) {
    add_target(watch, also->file, file->name);
  }
  watch->live = 1;
  job->watch = watch;
}

void unwatch_job_targets(job_child* job) {
  if (job->watch == nullptr) return;
  job->watch->live = 0;
  job->watch = nullptr;
}

void delete_unfinished_targets() {
  for (target_watch* watch = watches; watch != nullptr; watch = watch->next) {
    if (watch->live == 0) continue;
    watch->live = 0;
    for (unsigned index = 0; index < watch->count; ++index) {
      const watched_target& target = watch->targets[index];
      platform::file_stamp now = platform::read_file_stamp(target.name);
      if (!now.regular || !platform::stamp_changed(target.before, now)) continue;
      report_deletion(target);
      platform::remove_file(target.name);
    }
  }
}

}  // namespace exec
