// Failed implicit searches remembered by their shape.  Most sources and
// headers of a tree exist, have no rule of their own, and fail their search
// the same way: every rule that could make them wants a name of a form that
// nothing in their directory has.  Once one name of a directory has failed
// like that, every other name there with the same candidate rules fails
// alike, so the search is not repeated; only its lasting effect is, the
// intermediate names it marked impossible.
//
// A failure is remembered only when every judgement it rested on held for
// any stem (the directory's listing, the file table's names by their ends,
// the rules' own text), and only while those stay as they were: nothing this
// process did may have changed the file system, and neither the rules nor
// the file table's summary may have changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace graph {

struct dir_record;
struct mark_plan;
struct pattern_rule;
struct rule_candidate;
struct search_subject;

// What every remembered failure rests on; when any of it moves, all go.
struct failure_grounds {
  uint64_t fs_changes = 0;
  uint64_t rule_edits = 0;
  uint64_t filter_changes = 0;
  bool operator==(const failure_grounds&) const = default;
};

// The grounds as they stand; a search that may be remembered takes them
// when it starts.
failure_grounds failure_grounds_now();

// One target pattern of one rule, as a candidate still in the running.
struct candidate_shape {
  const pattern_rule* rule = nullptr;
  unsigned target_index = 0;
  bool operator==(const candidate_shape&) const = default;
};

// What decides a search's course besides the stem: the subject's directory
// and its live candidates as collected, in order.
struct search_shape {
  uint64_t hash = 0;
  std::vector<candidate_shape> candidates;
};

// Fills `shape` for the subject and its freshly collected candidates.
void shape_of(const search_subject& subject, const std::vector<rule_candidate>& candidates,
              search_shape* shape);

// An impossible mark a watched search made, at any depth of its chain: the
// name, where in it the stem of the top-level candidate that led there lies,
// and where that stem lies in the top-level name (from `stem_from` to
// `stem_trim` characters before its end).
struct made_mark {
  std::string name;
  size_t stem_at = 0;
  size_t stem_from = 0;
  size_t stem_trim = 0;
};

// A judgement a watched search rested on: the prerequisite pattern
// `pattern` gives no name for any stem in the directory of the top-level
// name followed by `subdir` (pattern_missing_for_any_stem).
struct judged_pattern {
  std::string subdir;
  const char* pattern = nullptr;
};

// What a remembered failure did that lasts: how to make its impossible
// marks, in order, for another name (null: it made none).
struct remembered {
  const mark_plan* plan = nullptr;
  // Set when every mark lands in the subject's own directory, this one's
  // record: they can be owed to its listing.
  dir_record* record = nullptr;
};

// The failure remembered for this shape now, or null.
const remembered* remembered_failure(const search_subject& subject, const search_shape& shape);

// Remembers that the search of `subject`, of this shape, failed for any stem
// after making the impossible marks `marks`, and returns what it keeps; not
// when the grounds moved since `started` (the search itself changed them):
// then null.  With `judged` (the judgements on directories it rested on, all
// of them), the failure is also kept for other directories.
const remembered* remember_failure(const search_subject& subject, const search_shape& shape,
                                   const std::vector<made_mark>& marks, const failure_grounds& started,
                                   const std::vector<judged_pattern>* judged = nullptr);

// The failure remembered in another directory for the same candidates,
// when every judgement it rested on holds in the subject's directory too:
// then it is remembered for this directory as well and returned; else null.
const remembered* failure_from_elsewhere(const search_subject& subject, const search_shape& shape);

// A remembered failure as found for a class of names (failure_by_class):
// what it left, where the candidates' stems start, and whether a candidate's
// rule expands its prerequisites a second time.
struct class_failure {
  remembered lasting;
  std::vector<size_t> stem_starts;
  bool expands_twice = false;
};

// The failure remembered for the subject's class, found from the text that
// decides its candidates (the directory, the name's ends as far as the
// patterns of its bucket look) without collecting them; null when none is
// known or the name is too short for its bucket (bucket_reach).
const class_failure* failure_by_class(const search_subject& subject);

// Notes that `failure` holds for the subject, whose candidates as collected
// have their stems start at `stem_starts` (each once), so that
// failure_by_class finds it for the next name of its class.
void note_failure_class(const search_subject& subject, const std::vector<size_t>& stem_starts,
                        const remembered* failure, bool expands_twice);

// Makes the marks `plan` gives for the name `subject`.
void make_planned_marks(const mark_plan* plan, const char* subject);

// Forgets every remembered failure (tests start afresh).
void reset_remembered_failures();

}  // namespace graph
