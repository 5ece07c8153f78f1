// Writing the job trace.  Each process appends its events one write at a
// time, each one starting with the comma that separates it from the one
// before: the top-level run writes the opening bracket and its first event
// before any sub-make can start, and the closing bracket after the last one
// ended.  A run cut short leaves an array without its closing bracket, which
// trace viewers accept as it is (and which is JSON once "]" is added).
//
// A job's event names the longest chain of jobs, through its prerequisites,
// that ends with it ("chain", microseconds) and the job before it on that
// chain ("after"); a job that runs a sub-make names the process of its first
// command ("child"), and each run names its parent process ("parent"): the
// summary finds the critical path, through sub-makes, from these alone.
#include "exec/job_trace.h"

#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "exec/jobs.h"
#include "exec/json_library_internal.h"
#include "graph/recipe.h"
#include "graph/file_table.h"
#include "platform/append_file.h"
#include "platform/monotonic_clock.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/raw_file.h"
#include "platform/working_dir.h"
#include "run/messages.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "vars/variables.h"

namespace exec {

bool job_trace_active = false;

namespace {

constexpr const char* variable_name = "QORMAKE_TRACE";

// The longest chain of jobs ending at a file: its length and its last job
// (null when no job of this process is on it).
struct chain_link {
  long long length = 0;
  const char* job_name = nullptr;
};

// A job that started and has not ended yet.
struct open_job {
  long long start = 0;
  long child = 0;  // the process of its first command
  unsigned slot = 0;
  chain_link before;
};

struct trace_state {
  std::string path;
  int fd = -1;
  long long run_start = 0;
  long pid = 0;
  bool is_top = false;
  bool named = false;  // the process_name event is written
  bool finished = false;
  std::string directory;
  std::vector<const job_child*> slots;  // index + 1 is the slot number
  std::unordered_map<const job_child*, open_job> running;
  std::unordered_map<const graph::file_node*, chain_link> chains;
};

trace_state trace;

// Appends `event`, preceded by its separator; a failure ends the trace.
void write_event(const json& event, const char* separator = ",\n") {
  std::string text = separator;
  append_json(&text, event);
  if (!platform::append_text(trace.fd, text)) {
    run::msg_perror("QORMAKE_TRACE: ", trace.path.c_str());
    platform::raw_close(trace.fd);
    trace.fd = -1;
    job_trace_active = false;
  }
}

std::string process_title() {
  return std::string(run::self_name != nullptr ? run::self_name : "qormake") + "[" +
         std::to_string(run::nesting_level) + "] " + trace.directory;
}

// The process is named once the directory it works in is final (after -C).
void name_process() {
  if (trace.named) return;
  trace.named = true;
  platform::read_working_directory(&trace.directory);
  write_event({{"name", "process_name"},
               {"ph", "M"},
               {"pid", trace.pid},
               {"tid", 0},
               {"args", {{"name", process_title()}}}});
}

chain_link chain_of(const graph::file_node* file);

// The longest chain among the prerequisites of `file`.
chain_link longest_before(const graph::file_node* file) {
  chain_link best;
  for (const graph::prereq* link = file->prereqs; link != nullptr; link = link->next) {
    if (link->file == nullptr) continue;
    chain_link candidate = chain_of(link->file);
    if (candidate.length > best.length) best = candidate;
  }
  return best;
}

// A file whose job ended has its chain recorded; any other file passes on
// the longest chain of its prerequisites.  The entry is made before the
// prerequisites are looked at, so a dependency loop ends there.
chain_link chain_of(const graph::file_node* file) {
  auto found = trace.chains.find(file);
  if (found != trace.chains.end()) return found->second;
  trace.chains.emplace(file, chain_link());
  chain_link link = longest_before(file);
  trace.chains[file] = link;
  return link;
}

unsigned take_slot(const job_child* job) {
  for (size_t index = 0; index < trace.slots.size(); ++index) {
    if (trace.slots[index] == nullptr) {
      trace.slots[index] = job;
      return static_cast<unsigned>(index + 1);
    }
  }
  trace.slots.push_back(job);
  return static_cast<unsigned>(trace.slots.size());
}

}  // namespace

void setup_job_trace() {
  vars::var_record* record =
      vars::lookup_var_in_set(variable_name, std::strlen(variable_name), &vars::global_set);
  if (record == nullptr || record->origin != vars::origin_environment || record->value[0] == '\0') return;
  trace.path = platform::absolute_path(record->value);
  if (trace.path.empty()) return;
  if (trace.path != record->value) {
    record = vars::define_var(variable_name, std::strlen(variable_name), trace.path.c_str(),
                              vars::origin_environment, true, nullptr, nullptr);
    record->export_setting = vars::export_yes;
  }
  // A re-executed top-level run continues the trace its first part began.
  trace.is_top = run::nesting_level == 0;
  bool start_afresh = trace.is_top && run::restart_count == 0;
  trace.fd = platform::open_append_file(trace.path.c_str(), start_afresh);
  if (trace.fd < 0) {
    run::msg_perror("QORMAKE_TRACE: ", trace.path.c_str());
    return;
  }
  trace.run_start = platform::monotonic_microseconds();
  trace.pid = platform::current_process_id();
  job_trace_active = true;
  // Viewers list processes by this index: the top-level run first.
  write_event({{"name", "process_sort_index"},
               {"ph", "M"},
               {"pid", trace.pid},
               {"tid", 0},
               {"args", {{"sort_index", run::nesting_level}}}},
              start_afresh ? "[\n" : ",\n");
}

long long trace_clock() { return platform::monotonic_microseconds(); }

void trace_job_start(const job_child* job, long long start) {
  name_process();
  open_job record;
  record.start = start;
  record.child = job_pid(job);
  record.slot = take_slot(job);
  record.before = longest_before(job->target_file);
  trace.running[job] = record;
}

void trace_job_end(const job_child* job, int exit_code, int signal_number) {
  auto found = trace.running.find(job);
  if (found == trace.running.end()) return;
  open_job record = found->second;
  trace.running.erase(found);
  trace.slots[record.slot - 1] = nullptr;
  long long duration = platform::monotonic_microseconds() - record.start;
  const graph::file_node* file = job->target_file;
  chain_link chain{record.before.length + duration, file->name};
  trace.chains[file] = chain;

  json args = {{"status", exit_code}, {"directory", trace.directory}, {"chain", chain.length}};
  if (signal_number != 0) args["signal"] = signal_number;
  if (record.before.job_name != nullptr) args["after"] = record.before.job_name;
  if (file->recipe != nullptr && file->recipe->has_recursive_line) {
    args["recursive"] = true;
    args["child"] = record.child;
  }
  write_event({{"name", file->name},
               {"cat", "job"},
               {"ph", "X"},
               {"ts", record.start},
               {"dur", duration},
               {"pid", trace.pid},
               {"tid", record.slot},
               {"args", std::move(args)}});
}

void finish_job_trace(int status) {
  if (!job_trace_active || trace.finished) return;
  trace.finished = true;
  name_process();
  long long wall = platform::monotonic_microseconds() - trace.run_start;
  write_event({{"name", process_title()},
               {"cat", "make"},
               {"ph", "X"},
               {"ts", trace.run_start},
               {"dur", wall},
               {"pid", trace.pid},
               {"tid", 0},
               {"args",
                {{"status", status},
                 {"directory", trace.directory},
                 {"level", run::nesting_level},
                 {"parent", platform::parent_process_id()}}}});
  if (!job_trace_active || !trace.is_top) return;
  if (!platform::append_text(trace.fd, "\n]\n")) run::msg_perror("QORMAKE_TRACE: ", trace.path.c_str());
  platform::raw_close(trace.fd);
  trace.fd = -1;
  job_trace_active = false;
  const vars::var_record* wanted = vars::lookup_var("QORMAKE_TRACE_SUMMARY", 21);
  bool asked = (wanted != nullptr && std::strcmp(wanted->value, "1") == 0) ||
               (run::settings.debug_mask & run::debug_basic) != 0;
  if (asked) print_trace_summary(trace.path.c_str(), wall);
}

}  // namespace exec
