// The queue of names whose times are taken ahead, and of directories read
// ahead.  The main thread appends probes to chunks that never move and
// publishes their count; background threads take them in order.  A probe is
// claimed by whoever comes first: when the walk reaches a file whose probe is
// still queued it takes the status itself and the thread skips it, so no
// name is asked for twice, and the same for a directory.
#include "graph/time_prefetch.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <mutex>
#include <new>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "graph/dir_cache_paths_internal.h"
#include "graph/file_table.h"
#include "graph/pattern_rules.h"
#include "platform/background_thread.h"
#include "run/fs_changes.h"
#include "run/settings.h"

namespace graph {

enum probe_state : uint8_t {
  probe_queued,
  probe_taking,  // the thread is taking the status
  probe_done,
  probe_dropped,  // the walk took the status itself, or will
};

struct time_probe {
  const char* name = nullptr;        // a file's time,
  file_node* file = nullptr;         // taken for this entry; or
  listing_ahead* listing = nullptr;  // a directory's listing
  uint64_t asked_at = 0;             // run::fs_change_count when queued
  std::atomic<uint8_t> state{probe_queued};
  int error = 0;
  platform::file_time time;
};

namespace {

constexpr size_t probes_per_chunk = 1024;
// Enough for four million names; past that the walk takes the rest itself.
constexpr size_t max_chunks = 4096;
// Fewer names than this are not worth a thread: the walk takes them.
constexpr size_t names_before_threads = 256;
// A further thread starts after this many more names: one thread falls
// behind a reader that enters names as fast as a rule line a few
// microseconds, and what it has not taken when the walk comes the walk
// takes itself.
constexpr size_t names_per_thread = 256;
// Names a thread claims at a time.
constexpr size_t probes_per_claim = 16;
// Sleeping threads are woken each time this many more names wait.
constexpr size_t names_per_wake = 64;
// How often a thread that has caught up looks again before it sleeps.
constexpr unsigned yields_before_sleep = 64;
// Names published to the threads at a time (a divisor of names_per_wake).
constexpr size_t probes_per_publish = 8;
// More only share the file system's locks.
constexpr unsigned max_threads = 3;

// Hashes directory texts, so that a name's directory part is looked up
// without a copy.
struct dir_text_hash {
  using is_transparent = void;
  size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
};

// Raw room for probes: each is made where it is queued, so a chunk costs
// no more than the probes it holds.
struct probe_chunk {
  alignas(time_probe) unsigned char room[probes_per_chunk * sizeof(time_probe)];
  time_probe* at(size_t i) { return reinterpret_cast<time_probe*>(room) + i; }
};

struct prefetch_queue {
  // Main thread only.
  bool on = false;
  unsigned threads = 0;
  unsigned wanted = 0;                           // threads this machine is given
  size_t next_thread_at = names_before_threads;  // queued names that start one more
  size_t queued = 0;
  // Shared with the threads.  A chunk's place is filled before the first of
  // its probes is published, and never again: no zeroing needed.
  probe_chunk* chunks[max_chunks];
  std::atomic<size_t> published{0};
  std::atomic<size_t> claimed{0};
  std::atomic<unsigned> sleepers{0};
  std::atomic<bool> closed{false};
  std::mutex lock;
  std::condition_variable wake;
  // Main thread only: the directory probes by directory.
  std::unordered_map<std::string, time_probe*, dir_text_hash, std::equal_to<>> dirs;
  // The queue of the reading before this one (tests read many times in one
  // process), kept with its probes: its threads may still be at it.
  prefetch_queue* earlier = nullptr;
};

// The queue of the current reading; never destroyed, like every earlier
// one: a thread may still wait on it while the process exits.
prefetch_queue* queue = new prefetch_queue;

time_probe* probe_at(prefetch_queue& q, size_t index) {
  return q.chunks[index / probes_per_chunk]->at(index % probes_per_chunk);
}

// Waits until the probe at `index` is published: false once the queue is
// closed without it.
bool wait_for(prefetch_queue& q, size_t index) {
  // The reader publishes every few microseconds while it reads: a thread
  // that has caught up looks again a while, giving way to others, before it
  // sleeps, so that the reader seldom has one to wake.
  for (unsigned turns = 0; turns < yields_before_sleep; ++turns) {
    if (index < q.published.load(std::memory_order_acquire)) return true;
    if (q.closed.load()) break;
    std::this_thread::yield();
  }
  std::unique_lock<std::mutex> hold(q.lock);
  // Counted before the count is read again: a publisher that did not see
  // this sleeper published before that read, so the read sees its names.
  q.sleepers.fetch_add(1);
  bool published;
  while (!(published = index < q.published.load()) && !q.closed.load()) q.wake.wait(hold);
  q.sleepers.fetch_sub(1);
  return published;
}

// Reads the directory of `ahead` to the end, as the directory cache would.
void read_listing(listing_ahead* ahead) {
  if (platform::dir_identity_of(ahead->path.c_str(), &ahead->identity) != 0) {
    ahead->status_error = errno;
    return;
  }
  platform::dir_stream* stream = platform::open_dir_stream(ahead->path.c_str());
  if (stream == nullptr) return;
  ahead->opened = true;
  while (const char* entry = platform::read_dir_stream(stream)) {
    ahead->names.append(entry, std::strlen(entry) + 1);
    ++ahead->count;
  }
  ahead->read_failed = errno != 0 && errno != EINTR;
  platform::close_dir_stream(stream);
}

// A thread: claims the next index, waits for its name, and takes its status
// (or reads its directory) unless the walk claimed the probe first.
void take_times(void* argument) {
  prefetch_queue& q = *static_cast<prefetch_queue*>(argument);
  for (;;) {
    // Claimed a few at a time: the threads share the counter less often.
    const size_t first = q.claimed.fetch_add(probes_per_claim);
    for (size_t index = first; index < first + probes_per_claim; ++index) {
      if (index >= q.published.load(std::memory_order_acquire) && !wait_for(q, index)) return;
      time_probe* probe = probe_at(q, index);
      uint8_t expected = probe_queued;
      if (!probe->state.compare_exchange_strong(expected, probe_taking, std::memory_order_acq_rel)) continue;
      if (probe->listing != nullptr) {
        read_listing(probe->listing);
      } else {
        probe->error = platform::file_mtime(probe->name, &probe->time) == 0 ? 0 : errno;
      }
      probe->state.store(probe_done, std::memory_order_release);
    }
  }
}

void wake_threads() {
  std::lock_guard<std::mutex> hold(queue->lock);
  queue->wake.notify_all();
}

// One more thread, while the processors and the cap allow; the next is due
// once as many more names wait as one thread takes in the meantime.
void start_thread() {
  if (queue->threads == 0) {
    // A single processor would only take turns with the reader: then no
    // thread starts.  Two are given all the threads: the status calls of
    // one thread alone outlast the reading, and more threads than spare
    // processors still finish sooner than one.
    const unsigned processors = platform::processor_count();
    queue->wanted = processors > 1 ? max_threads : 0;
  }
  // Without a thread every probe stays queued and the walk takes it.
  if (queue->threads < queue->wanted && platform::start_background_thread(take_times, queue)) {
    ++queue->threads;
    queue->next_thread_at = queue->queued + names_per_thread;
  } else {
    queue->next_thread_at = SIZE_MAX;
  }
  if (queue->threads == queue->wanted) queue->next_thread_at = SIZE_MAX;
}

// A new probe at the end of the queue, not yet published; null once the
// queue is full.
time_probe* new_probe() {
  const size_t index = queue->queued;
  if (index % probes_per_chunk == 0) {
    if (index / probes_per_chunk == max_chunks) return nullptr;
    queue->chunks[index / probes_per_chunk] = new probe_chunk;
  }
  time_probe* probe = new (queue->chunks[index / probes_per_chunk]->at(index % probes_per_chunk)) time_probe;
  probe->asked_at = run::fs_change_count;
  return probe;
}

// Counts the probe new_probe made last, and publishes the probes counted
// eight at a time, or at once when `now`: each publication is a store the
// threads' caches must fetch again, and a thread that takes a probe of the
// chunk part the reader still fills would share its cache line.
void publish_probe(bool now) {
  queue->queued += 1;
  if (!now && queue->queued % probes_per_publish != 0) return;
  queue->published.store(queue->queued);
  if (queue->queued >= queue->next_thread_at) start_thread();
  if (queue->queued % names_per_wake < probes_per_publish && queue->sleepers.load() > 0) wake_threads();
}

// Claims `probe` for the caller: false when it was still queued (the caller
// does the work itself), true once a thread has done it.
bool claim_done(time_probe* probe) {
  uint8_t state = probe_queued;
  if (probe->state.compare_exchange_strong(state, probe_dropped, std::memory_order_acq_rel)) return false;
  // A thread is at it now: the wait is one status call's, or one listing's.
  for (unsigned spins = 0; state == probe_taking; ++spins) {
    if (spins >= 200) std::this_thread::yield();
    state = probe->state.load(std::memory_order_acquire);
  }
  return state == probe_done;
}

// Without pattern rules (built-in ones come after the reading) no implicit
// search looks into directories.
bool listings_wanted() { return !run::settings.no_builtin_rules || pattern_rules != nullptr; }

// Queues the directory of `file` unless it was queued before; `last_dir`
// is the one queued or found last (most names follow one from the same
// place).
void queue_listing(const file_node* file, std::string_view* last_dir) {
  if (file->recipe != nullptr || file->is_phony) return;
  const std::string_view dir = listing_dir_of(file->name);
  if (dir == *last_dir) return;
  *last_dir = dir;
  if (queue->dirs.find(dir) != queue->dirs.end()) return;
  time_probe* probe = new_probe();
  if (probe == nullptr) return;
  probe->listing = new listing_ahead;
  probe->listing->path.assign(dir);
  queue->dirs.emplace(probe->listing->path, probe);
  publish_probe(true);
}

// Queues, once each, the directories where implicit search will look for
// the files the makefiles left without a recipe and no rule with a recipe
// named, in the order their names came (the order the walk will mostly ask
// in).  Only once the reading is over is it known which names are targets:
// reading the directories of those as they come would only keep the
// threads from the times.
void queue_listings() {
  if (!listings_wanted()) return;
  const size_t names = queue->queued;
  std::string_view last_dir;
  for (size_t index = 0; index < names; ++index) {
    const file_node* file = probe_at(*queue, index)->file;
    if (file != nullptr) queue_listing(file, &last_dir);
  }
}

}  // namespace

void start_time_prefetch() {
  // A reading after another starts afresh: its own probes, its own threads.
  if (queue->queued > 0 || queue->closed.load()) {
    prefetch_queue* fresh = new prefetch_queue;
    fresh->earlier = queue;
    queue = fresh;
  }
  queue->on = true;
}

void stop_time_prefetch() {
  if (!queue->on) return;
  queue->on = false;
  queue_listings();
  queue->published.store(queue->queued);
  queue->closed.store(true);
  if (queue->sleepers.load() > 0) wake_threads();
}

void queue_time_probe(file_node* file) {
  if (!queue->on) return;
  time_probe* probe = new_probe();
  if (probe == nullptr) {
    stop_time_prefetch();
    return;
  }
  probe->name = file->name;
  probe->file = file;
  file->prefetch = probe;
  publish_probe(false);
}

void skip_time_probe(file_node* file) {
  time_probe* probe = file->prefetch;
  if (probe == nullptr) return;
  file->prefetch = nullptr;
  uint8_t state = probe_queued;
  probe->state.compare_exchange_strong(state, probe_dropped, std::memory_order_acq_rel);
}

void queue_listings_of(const prereq* prereqs) {
  if (!queue->on || !listings_wanted()) return;
  std::string_view last_dir;
  for (const prereq* p = prereqs; p != nullptr; p = p->next)
    if (p->file != nullptr) queue_listing(p->file, &last_dir);
}

bool take_prefetched_time(file_node* file, platform::file_time* time, int* error) {
  time_probe* probe = file->prefetch;
  if (probe == nullptr) return false;
  file->prefetch = nullptr;
  if (!claim_done(probe)) return false;
  // Taken for another name (the entry was renamed), or before something
  // this process did that may have changed the file.
  if (probe->name != file->name || probe->asked_at != run::fs_change_count) return false;
  *time = probe->time;
  *error = probe->error;
  return true;
}

std::unique_ptr<listing_ahead> take_prefetched_listing(const char* dir) {
  if (queue->dirs.empty()) return nullptr;
  const auto found = queue->dirs.find(std::string_view(dir));
  if (found == queue->dirs.end()) return nullptr;
  // The entry stays, so that the directory is not queued again.
  time_probe* probe = found->second;
  if (probe->state.load(std::memory_order_acquire) == probe_dropped || !claim_done(probe)) return nullptr;
  // Read before something this process did that may have changed it.
  if (probe->asked_at != run::fs_change_count || probe->listing->read_failed) return nullptr;
  std::unique_ptr<listing_ahead> ahead(probe->listing);
  probe->listing = nullptr;
  probe->state.store(probe_dropped, std::memory_order_release);
  return ahead;
}

}  // namespace graph
