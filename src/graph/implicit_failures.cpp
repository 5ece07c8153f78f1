// The table of remembered failures: one entry per hash of (directory,
// candidate rules); a collision only replaces an entry, and a look-up checks
// the whole key, so it costs a search again, never a wrong answer.
#include "graph/implicit_failures_internal.h"

#include <cstring>
#include <string>
#include <unordered_map>

#include "graph/file_name_filter.h"
#include "graph/implicit_search_parts_internal.h"
#include "graph/pattern_rules.h"
#include "run/fs_changes.h"

namespace graph {

namespace {

struct failure {
  std::string dir;  // the subject's directory part
  std::vector<candidate_shape> candidates;
  std::vector<uint32_t> marked;
};

std::unordered_map<uint64_t, failure> failures;
failure_grounds held_on;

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

const std::vector<uint32_t>* remembered_failure(const search_subject& subject, const search_shape& shape) {
  drop_if_moved();
  if (failures.empty()) return nullptr;
  const auto found = failures.find(shape.hash);
  if (found == failures.end()) return nullptr;
  const failure& known = found->second;
  if (known.dir.size() != subject.dir_length ||
      std::memcmp(known.dir.data(), subject.name, subject.dir_length) != 0 ||
      known.candidates != shape.candidates)
    return nullptr;
  return &known.marked;
}

void remember_failure(const search_subject& subject, const search_shape& shape,
                      const std::vector<uint32_t>& marked, const failure_grounds& started) {
  drop_if_moved();
  if (!(held_on == started)) return;
  failure& entry = failures[shape.hash];
  entry.dir.assign(subject.name, subject.dir_length);
  entry.candidates = shape.candidates;
  entry.marked = marked;
}

void reset_remembered_failures() {
  failures.clear();
  held_on = failure_grounds{};
}

}  // namespace graph
