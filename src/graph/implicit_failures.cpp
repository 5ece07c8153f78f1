// The table of remembered failures: one entry per hash of (directory,
// candidate rules); a collision only replaces an entry, and a look-up checks
// the whole key, so it costs a search again, never a wrong answer.
#include "graph/implicit_failures_internal.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <deque>
#include <string>
#include <unordered_map>

#include "graph/dir_cache.h"
#include "graph/dir_cache_paths_internal.h"
#include "graph/file_name_filter.h"
#include "graph/file_table.h"
#include "graph/implicit_search_parts_internal.h"
#include "graph/implicit_shortcuts.h"
#include "graph/pattern_rules.h"
#include "platform/paths.h"
#include "run/fs_changes.h"

namespace graph {

// One mark of a plan: the name is `head`, the subject's characters from
// `stem_from` to `stem_trim` before its end (a stem), and `tail`.
struct planned_mark {
  std::string head;
  std::string tail;
  size_t stem_from = 0;
  size_t stem_trim = 0;
};

struct mark_plan {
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

// Failures kept for any directory, by the hash of their candidates alone:
// the candidates, what the failure rested on in its own directory, and its
// marks with the length of that directory's text.
struct portable_failure {
  std::vector<candidate_shape> candidates;
  std::vector<judged_pattern> judged;
  std::vector<made_mark> marks;
  size_t dir_length = 0;
};
std::unordered_map<uint64_t, portable_failure> portable;

uint64_t candidates_hash(const std::vector<candidate_shape>& candidates) {
  uint64_t hash = 0x84222325cbf29ce4ULL;
  for (const candidate_shape& candidate : candidates) {
    hash ^= reinterpret_cast<uintptr_t>(candidate.rule) + candidate.target_index;
    hash *= 0x100000001b3ULL;
    hash ^= hash >> 29;
  }
  return hash;
}

// True when every mark lies in the subject's directory or below it, with
// the stems after the directory text: they can be made for a name of
// another directory.
bool marks_movable(const std::vector<made_mark>& marks, const search_subject& subject) {
  for (const made_mark& made : marks) {
    if (made.name.size() < subject.dir_length || made.stem_at < subject.dir_length ||
        made.stem_from < subject.dir_length ||
        std::memcmp(made.name.data(), subject.name, subject.dir_length) != 0)
      return false;
  }
  return true;
}

// Failures by the text that decides a name's candidates (class_key).
std::unordered_map<std::string, class_failure> by_class;
std::string class_key_text;  // scratch for the key asked about

// The directory part, the last character, and which texts of the patterns
// of its bucket the name begins and ends with.  False when the name is too
// short for its candidates to be known that way.
bool class_key(const search_subject& subject, std::string* key) {
  if (subject.length == 0) return false;
  const unsigned char last = static_cast<unsigned char>(subject.name[subject.length - 1]);
  const bucket_reach& reach = reach_of_bucket(last);
  const size_t rest = subject.length - subject.dir_length;
  if (!reach.usable || rest < reach.longest_pattern) return false;
  // A usable bucket has at most 64 patterns, so as many texts of each kind.
  const char* start = subject.name + subject.dir_length;
  const char* end = subject.name + subject.length;
  uint64_t begins = 0;
  uint64_t ends = 0;
  for (size_t i = 0; i < reach.heads.size(); ++i)
    if (std::memcmp(start, reach.heads[i].data(), reach.heads[i].size()) == 0) begins |= uint64_t{1} << i;
  for (size_t i = 0; i < reach.tails.size(); ++i) {
    const std::string_view tail = reach.tails[i];
    if (std::memcmp(end - tail.size(), tail.data(), tail.size()) == 0) ends |= uint64_t{1} << i;
  }
  key->assign(subject.name, subject.dir_length);
  *key += '\0';
  *key += static_cast<char>(last);
  key->append(reinterpret_cast<const char*>(&begins), sizeof begins);
  key->append(reinterpret_cast<const char*>(&ends), sizeof ends);
  return true;
}

// Plans outlive the failures that made them: marks owed to a listing name
// theirs until they are made.  Kept until the tables start afresh.
std::deque<mark_plan> plans;

// The plan that makes `marks` again for another subject of the same shape.
const mark_plan* plan_marks(const std::vector<made_mark>& marks, const search_subject& subject) {
  mark_plan plan;
  for (const made_mark& made : marks) {
    planned_mark mark;
    const size_t stem_length = subject.length - made.stem_from - made.stem_trim;
    mark.head.assign(made.name, 0, made.stem_at);
    mark.tail.assign(made.name, made.stem_at + stem_length);
    mark.stem_from = made.stem_from;
    mark.stem_trim = made.stem_trim;
    plan.marks.push_back(std::move(mark));
  }
  plans.push_back(std::move(plan));
  return &plans.back();
}

// True when every mark lands in the subject's own directory.
bool marks_stay_home(const std::vector<made_mark>& marks, const search_subject& subject) {
  for (const made_mark& made : marks) {
    if (made.name.size() < subject.dir_length ||
        std::memcmp(made.name.data(), subject.name, subject.dir_length) != 0)
      return false;
    for (size_t i = subject.dir_length; i < made.name.size(); ++i)
      if (platform::is_dir_separator(made.name[i])) return false;
  }
  return true;
}

void drop_if_moved() {
  const failure_grounds now = failure_grounds_now();
  if (now == held_on) return;
  failures.clear();
  by_class.clear();
  portable.clear();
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

const remembered* remember_failure(const search_subject& subject, const search_shape& shape,
                                   const std::vector<made_mark>& marks, const failure_grounds& started,
                                   const std::vector<judged_pattern>* judged) {
  drop_if_moved();
  if (!(held_on == started)) return nullptr;
  if (judged != nullptr && marks_movable(marks, subject)) {
    portable_failure& kept = portable[candidates_hash(shape.candidates)];
    kept.candidates = shape.candidates;
    kept.judged = *judged;
    kept.marks = marks;
    kept.dir_length = subject.dir_length;
  }
  failure& entry = failures[shape.hash];
  entry.dir.assign(subject.name, subject.dir_length);
  entry.candidates = shape.candidates;
  entry.lasting.plan = nullptr;
  entry.lasting.record = nullptr;
  if (!marks.empty()) {
    entry.lasting.plan = plan_marks(marks, subject);
    if (marks_stay_home(marks, subject)) entry.lasting.record = find_dir(split_path(subject.name).dir());
  }
  return &entry.lasting;
}

const remembered* failure_from_elsewhere(const search_subject& subject, const search_shape& shape) {
  drop_if_moved();
  if (portable.empty()) return nullptr;
  const auto found = portable.find(candidates_hash(shape.candidates));
  if (found == portable.end() || found->second.candidates != shape.candidates) return nullptr;
  const portable_failure& known = found->second;
  std::string dir(subject.name, subject.dir_length);
  const size_t base = dir.size();
  for (const judged_pattern& judged : known.judged) {
    dir.resize(base);
    dir += judged.subdir;
    if (!pattern_missing_for_any_stem(dir.data(), dir.size(), judged.pattern)) return nullptr;
  }
  // The marks, moved to this directory: the same text after it, the stems
  // as far from its end.
  std::vector<made_mark> marks = known.marks;
  for (made_mark& made : marks) {
    made.name.replace(0, known.dir_length, subject.name, subject.dir_length);
    made.stem_at = made.stem_at - known.dir_length + subject.dir_length;
    made.stem_from = made.stem_from - known.dir_length + subject.dir_length;
  }
  return remember_failure(subject, shape, marks, failure_grounds_now());
}

const class_failure* failure_by_class(const search_subject& subject) {
  drop_if_moved();
  if (by_class.empty() || !class_key(subject, &class_key_text)) return nullptr;
  const auto found = by_class.find(class_key_text);
  return found != by_class.end() ? &found->second : nullptr;
}

void note_failure_class(const search_subject& subject, const std::vector<size_t>& stem_starts,
                        const remembered* failure, bool expands_twice) {
  if (!class_key(subject, &class_key_text)) return;
  class_failure& entry = by_class[class_key_text];
  entry.lasting = *failure;
  entry.expands_twice = expands_twice;
  entry.stem_starts = stem_starts;
}

void make_planned_marks(const mark_plan* plan, const char* subject) {
  // A mark first makes the marks owed to its listing, which may come back
  // here: one buffer per nesting, kept where a deque leaves them.
  static std::deque<std::string> names;
  static size_t nesting = 0;
  if (names.size() == nesting) names.emplace_back();
  std::string& name = names[nesting++];
  const size_t length = std::strlen(subject);
  for (const planned_mark& mark : plan->marks) {
    name.assign(mark.head);
    name.append(subject + mark.stem_from, length - mark.stem_from - mark.stem_trim);
    name += mark.tail;
    mark_impossible(name.c_str());
  }
  --nesting;
}

void reset_remembered_failures() {
  failures.clear();
  by_class.clear();
  portable.clear();
  plans.clear();
  held_on = failure_grounds{};
}

}  // namespace graph
