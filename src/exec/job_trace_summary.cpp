// The summary of a finished job trace, read back from the file so that the
// jobs of every sub-make count.  A job whose recipe runs a sub-make mostly
// waits for the jobs it started: it counts on the critical path, but not as
// job time or among the longest jobs, where its own jobs already stand.
#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "exec/job_trace.h"
#include "exec/json_library.h"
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
  long long duration = 0;
  long long chain = 0;
  bool recursive = false;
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

// The job events of the trace; false when it is not a JSON array.
bool read_job_events(const std::string& text, std::vector<job_event>* jobs) {
  json document = json::parse(text, nullptr, false);
  if (document.is_discarded() || !document.is_array()) return false;
  for (const json& event : document) {
    if (!event.is_object() || string_member(event, "ph") != "X" || string_member(event, "cat") != "job") continue;
    job_event job;
    job.name = string_member(event, "name");
    job.pid = number_member(event, "pid");
    job.duration = number_member(event, "dur");
    auto args = event.find("args");
    if (args != event.end() && args->is_object()) {
      job.directory = string_member(*args, "directory");
      job.after = string_member(*args, "after");
      job.chain = number_member(*args, "chain");
      auto recursive = args->find("recursive");
      job.recursive = recursive != args->end() && recursive->is_boolean() && recursive->get<bool>();
    }
    jobs->push_back(std::move(job));
  }
  return true;
}

double seconds(long long microseconds) { return static_cast<double>(microseconds) / 1e6; }

// The chain of jobs ending with the one of the longest chain, first job first.
std::vector<const job_event*> critical_path(const std::vector<job_event>& jobs) {
  std::vector<const job_event*> path;
  const job_event* last = nullptr;
  for (const job_event& job : jobs) {
    if (last == nullptr || job.chain > last->chain) last = &job;
  }
  std::map<std::pair<long long, std::string>, const job_event*> by_name;
  for (const job_event& job : jobs) by_name[{job.pid, job.name}] = &job;
  // Each step goes to a shorter chain, so the walk ends even in a file that
  // names its jobs in a loop.
  for (const job_event* job = last; job != nullptr;) {
    path.push_back(job);
    if (job->after.empty()) break;
    auto found = by_name.find({job->pid, job->after});
    if (found == by_name.end() || found->second->chain >= job->chain) break;
    job = found->second;
  }
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

bool print_trace_summary(const char* path, long long wall_microseconds) {
  std::string text;
  std::vector<job_event> jobs;
  if (!read_whole_file(path, &text)) {
    run::msg_perror("QORMAKE_TRACE: ", path);
    return false;
  }
  if (!read_job_events(text, &jobs)) {
    run::msg_error(nullptr, 0, "QORMAKE_TRACE: %s: not a trace; no summary", path);
    return false;
  }
  std::vector<const job_event*> own;
  long long job_time = 0;
  for (const job_event& job : jobs) {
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
  std::printf("  parallelism  %10.2f\n",
              wall_microseconds > 0 ? static_cast<double>(job_time) / static_cast<double>(wall_microseconds) : 0.0);
  std::printf("  longest jobs:\n");
  for (const job_event* job : own) {
    std::printf("    %10.3f s  %s  (%s)\n", seconds(job->duration), job->name.c_str(), job->directory.c_str());
  }
  std::vector<const job_event*> chain = critical_path(jobs);
  std::printf("  critical path %9.3f s:\n", chain.empty() ? 0.0 : seconds(chain.back()->chain));
  for (const job_event* job : chain) {
    std::printf("    %10.3f s  %s  (%s)%s\n", seconds(job->duration), job->name.c_str(), job->directory.c_str(),
                job->recursive ? " sub-make" : "");
  }
  std::fflush(stdout);
  return true;
}

}  // namespace exec
