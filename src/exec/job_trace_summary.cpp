// The summary of a finished job trace, read back from the file so that the
// jobs of every sub-make count.  A job whose recipe runs a sub-make mostly
// waits for the jobs it started: it counts neither as job time nor among the
// longest jobs, where those jobs already stand, and on the critical path the
// sub-make's own critical path stands for it.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "exec/job_trace.h"
#include "exec/json_library_internal.h"
#include "platform/raw_file.h"
#include "run/messages.h"

namespace exec {

namespace {

constexpr size_t longest_shown = 10;

struct job_event {
  std::string name;
  std::string directory;
  std::string after;
  long long pid = 0;
  long long child = 0;
  long long duration = 0;
  long long chain = 0;
  bool recursive = false;
};

// A run of qormake: its process, the process that started it, its level.
struct run_event {
  long long pid = 0;
  long long parent = 0;
  long long start = 0;
  long long level = 0;
};

struct trace_events {
  std::vector<job_event> jobs;
  std::vector<run_event> runs;
  std::map<std::pair<long long, std::string>, const job_event*> by_name;
};

bool read_whole_file(const char* path, std::string* out) {
  int fd = platform::raw_open(path, false);
  if (fd < 0) return false;
  int64_t size = 0;
  int64_t mtime = 0;
  bool ok = platform::raw_status(fd, &size, &mtime) == 0;
  if (ok) {
    out->resize(static_cast<size_t>(size));
    int64_t got = platform::raw_read_at(fd, out->data(), out->size(), 0);
    ok = got >= 0;
    if (ok) out->resize(static_cast<size_t>(got));
  }
  platform::raw_close(fd);
  return ok;
}

long long number_member(const json& object, const char* name) {
  auto found = object.find(name);
  return found != object.end() && found->is_number() ? found->get<long long>() : 0;
}

std::string string_member(const json& object, const char* name) {
  auto found = object.find(name);
  return found != object.end() && found->is_string() ? found->get<std::string>() : std::string();
}

const json& args_of(const json& event) {
  static const json none = json::object();
  auto args = event.find("args");
  return args != event.end() && args->is_object() ? *args : none;
}

// The jobs and runs of the trace; false when it is not a JSON array.
bool read_events(const std::string& text, trace_events* out) {
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_array()) return false;
  for (const json& event : document) {
    if (!event.is_object() || string_member(event, "ph") != "X") continue;
    const json& args = args_of(event);
    std::string category = string_member(event, "cat");
    if (category == "make") {
      out->runs.push_back({number_member(event, "pid"), number_member(args, "parent"),
                           number_member(event, "ts"), number_member(args, "level")});
      continue;
    }
    if (category != "job") continue;
    job_event job;
    job.name = string_member(event, "name");
    job.pid = number_member(event, "pid");
    job.duration = number_member(event, "dur");
    job.directory = string_member(args, "directory");
    job.after = string_member(args, "after");
    job.chain = number_member(args, "chain");
    job.child = number_member(args, "child");
    auto recursive = args.find("recursive");
    job.recursive = recursive != args.end() && recursive->is_boolean() && recursive->get<bool>();
    out->jobs.push_back(std::move(job));
  }
  for (const job_event& job : out->jobs) out->by_name[{job.pid, job.name}] = &job;
  return true;
}

double seconds(long long microseconds) { return static_cast<double>(microseconds) / 1e6; }

// The job of process `pid` that ends its longest chain; null when it ran none.
const job_event* chain_end(const trace_events& events, long long pid) {
  const job_event* last = nullptr;
  for (const job_event& job : events.jobs) {
    if (job.pid == pid && (last == nullptr || job.chain > last->chain)) last = &job;
  }
  return last;
}

// The sub-makes that `job` ran, in the order they started: the process of
// its command, or a child of it (the shell that ran the line).
std::vector<const run_event*> sub_makes_of(const trace_events& events, const job_event& job) {
  std::vector<const run_event*> runs;
  for (const run_event& run : events.runs) {
    if (job.child != 0 && run.pid != job.pid && (run.pid == job.child || run.parent == job.child)) {
      runs.push_back(&run);
    }
  }
  std::stable_sort(runs.begin(), runs.end(),
                   [](const run_event* a, const run_event* b) { return a->start < b->start; });
  return runs;
}

constexpr int max_sub_make_depth = 64;

// Appends the chain of jobs ending with `last`, first job first; a job that
// ran sub-makes stands for their own critical paths.
void append_chain(const trace_events& events, const job_event* last, int depth,
                  std::vector<const job_event*>* path) {
  std::vector<const job_event*> chain;
  // Each step goes to a shorter chain, so the walk ends even in a file that
  // names its jobs in a loop.
  for (const job_event* job = last; job != nullptr;) {
    chain.push_back(job);
    if (job->after.empty()) break;
    auto found = events.by_name.find({job->pid, job->after});
    if (found == events.by_name.end() || found->second->chain >= job->chain) break;
    job = found->second;
  }
  std::reverse(chain.begin(), chain.end());
  for (const job_event* job : chain) {
    size_t before = path->size();
    if (job->recursive && depth < max_sub_make_depth) {
      for (const run_event* run : sub_makes_of(events, *job)) {
        const job_event* end = chain_end(events, run->pid);
        if (end != nullptr) append_chain(events, end, depth + 1, path);
      }
    }
    if (path->size() == before) path->push_back(job);
  }
}

// The top-level run's longest chain (its total) and its jobs, first first.
long long critical_path(const trace_events& events, std::vector<const job_event*>* path) {
  const job_event* last = nullptr;
  for (const run_event& run : events.runs) {
    if (run.level == 0) last = chain_end(events, run.pid);
  }
  if (last == nullptr) {
    for (const job_event& job : events.jobs) {
      if (last == nullptr || job.chain > last->chain) last = &job;
    }
  }
  if (last == nullptr) return 0;
  append_chain(events, last, 0, path);
  return last->chain;
}

}  // namespace

bool print_trace_summary(const char* path, long long wall_microseconds) {
  std::string text;
  trace_events events;
  if (!read_whole_file(path, &text)) {
    run::msg_perror("QORMAKE_TRACE: ", path);
    return false;
  }
  if (!read_events(text, &events)) {
    run::msg_error(nullptr, "QORMAKE_TRACE: %s: not a trace; no summary", path);
    return false;
  }
  std::vector<const job_event*> own;
  long long job_time = 0;
  for (const job_event& job : events.jobs) {
    if (job.recursive) continue;
    own.push_back(&job);
    job_time += job.duration;
  }
  size_t job_count = own.size();
  std::stable_sort(own.begin(), own.end(),
                   [](const job_event* a, const job_event* b) { return a->duration > b->duration; });
  if (own.size() > longest_shown) own.resize(longest_shown);

  std::printf("Trace summary (%s):\n", path);
  std::printf("  wall time    %10.3f s\n", seconds(wall_microseconds));
  std::printf("  job time     %10.3f s in %zu jobs\n", seconds(job_time), job_count);
  std::printf(
      "  parallelism  %10.2f\n",
      wall_microseconds > 0 ? static_cast<double>(job_time) / static_cast<double>(wall_microseconds) : 0.0);
  std::printf("  longest jobs:\n");
  for (const job_event* job : own) {
    std::printf("    %10.3f s  %s  (%s)\n", seconds(job->duration), job->name.c_str(), job->directory.c_str());
  }
  std::vector<const job_event*> chain;
  long long chain_length = critical_path(events, &chain);
  std::printf("  critical path %9.3f s:\n", seconds(chain_length));
  for (const job_event* job : chain) {
    std::printf("    %10.3f s  %s  (%s)%s\n", seconds(job->duration), job->name.c_str(), job->directory.c_str(),
                job->recursive ? " sub-make" : "");
  }
  std::fflush(stdout);
  return true;
}

}  // namespace exec
