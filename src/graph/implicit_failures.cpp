// The table of remembered failures: one entry per hash of (directory,
// candidate rules); a collision only replaces an entry, and a look-up checks
// the whole key, so it costs a search again, never a wrong answer.
#include "graph/implicit_failures_internal.h"

#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>

#include "graph/dir_cache.h"
#include "graph/dir_cache_paths_internal.h"
#include "graph/file_name_filter.h"
#include "graph/file_table.h"
#include "graph/implicit_search_parts_internal.h"
#include "graph/pattern_rules.h"
#include "platform/paths.h"
#include "run/fs_changes.h"

namespace graph {

// One mark of a plan: the name is the subject's directory part (when the
// match split it off), `head`, the stem, and `tail`; the stem is what the
// target pattern's text around its "%" leaves of the name.
struct planned_mark {
  bool dir_prefixed = false;
  size_t target_prefix = 0;
  size_t target_suffix = 0;
  std::string head;
  std::string tail;
};

struct mark_plan {
  size_t dir_length = 0;
  std::vector<planned_mark> marks;
};

namespace {

struct failure {
  std::string dir;  // the subject's directory part
  std::vector<candidate_shape> candidates;
  remembered lasting;
};

std::unordered_map<uint64_t, failure> failures;
failure_grounds held_on;
// Plans outlive the failures that made them: marks owed to a listing name
// theirs until they are made.  Kept until the tables start afresh.
std::deque<mark_plan> plans;

// The plan for marks that all land in the subject's own directory; null
// when one lands elsewhere (a prerequisite pattern with a directory).
const mark_plan* plan_marks(const search_subject& subject,
                            const std::vector<const rule_candidate*>& marked_by) {
  mark_plan plan;
  plan.dir_length = subject.dir_length;
  for (const rule_candidate* candidate : marked_by) {
    const pattern_rule* rule = candidate->rule;
    const char* pattern = rule->prereqs->name;
    const char* percent = std::strchr(pattern, '%');
    if (percent == nullptr) return nullptr;
    for (const char* c = pattern; c < percent; ++c)
      if (platform::is_dir_separator(*c)) return nullptr;
    planned_mark mark;
    mark.dir_prefixed = candidate->dir_prefixed;
    const char* target = rule->target_patterns[candidate->target_index];
    mark.target_prefix = static_cast<size_t>(rule->after_percent[candidate->target_index] - 1 - target);
    mark.target_suffix = rule->pattern_lengths[candidate->target_index] - mark.target_prefix - 1;
    mark.head.assign(pattern, static_cast<size_t>(percent - pattern));
    mark.tail.assign(percent + 1);
    plan.marks.push_back(std::move(mark));
  }
  plans.push_back(std::move(plan));
  return &plans.back();
}

void drop_if_moved() {
  const failure_grounds now = failure_grounds_now();
  if (now == held_on) return;
  failures.clear();
  held_on = now;
}

}  // namespace

failure_grounds failure_grounds_now() {
  return {run::fs_change_count, pattern_rule_edits, file_name_filter_changes};
}

void shape_of(const search_subject& subject, const std::vector<rule_candidate>& candidates,
              search_shape* shape) {
  uint64_t hash = subject.dir_hash;
  shape->candidates.clear();
  for (const rule_candidate& candidate : candidates) {
    if (candidate.rule == nullptr) continue;
    shape->candidates.push_back({candidate.rule, candidate.target_index});
    hash ^= reinterpret_cast<uintptr_t>(candidate.rule) + candidate.target_index;
    hash *= 0x100000001b3ULL;
    hash ^= hash >> 29;
  }
  shape->hash = hash;
}

const remembered* remembered_failure(const search_subject& subject, const search_shape& shape) {
  drop_if_moved();
  if (failures.empty()) return nullptr;
  const auto found = failures.find(shape.hash);
  if (found == failures.end()) return nullptr;
  const failure& known = found->second;
  if (known.dir.size() != subject.dir_length ||
      std::memcmp(known.dir.data(), subject.name, subject.dir_length) != 0 ||
      known.candidates != shape.candidates)
    return nullptr;
  return &known.lasting;
}

void remember_failure(const search_subject& subject, const search_shape& shape,
                      const std::vector<uint32_t>& marked, const std::vector<const rule_candidate*>& marked_by,
                      const failure_grounds& started) {
  drop_if_moved();
  if (!(held_on == started)) return;
  failure& entry = failures[shape.hash];
  entry.dir.assign(subject.name, subject.dir_length);
  entry.candidates = shape.candidates;
  entry.lasting.marked = marked;
  entry.lasting.plan = nullptr;
  entry.lasting.record = nullptr;
  if (!marked.empty()) {
    entry.lasting.plan = plan_marks(subject, marked_by);
    if (entry.lasting.plan != nullptr) entry.lasting.record = find_dir(split_path(subject.name).dir());
  }
}

void make_planned_marks(const mark_plan* plan, const char* subject) {
  static std::string name;
  const size_t length = std::strlen(subject);
  for (const planned_mark& mark : plan->marks) {
    const size_t dir = mark.dir_prefixed ? plan->dir_length : 0;
    const size_t start = dir + mark.target_prefix;
    name.assign(subject, dir);
    name += mark.head;
    name.append(subject + start, length - start - mark.target_suffix);
    name += mark.tail;
    mark_impossible(name.c_str());
  }
}

void reset_remembered_failures() {
  failures.clear();
  plans.clear();
  held_on = failure_grounds{};
}

}  // namespace graph
