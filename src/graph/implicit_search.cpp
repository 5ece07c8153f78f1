// Implicit rule search: collect the rules whose target pattern matches the
// name, order them by stem length, and take the first whose prerequisites
// exist or are mentioned; failing that, allow prerequisites that other rules
// can make (intermediate files) on a second pass.
#include "graph/implicit_search.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <memory>

#include "core/string_cache.h"
#include "core/text.h"
#include "graph/archive.h"
#include "graph/dir_cache.h"
#include "graph/file_table.h"
#include "graph/implicit_failures_internal.h"
#include "graph/implicit_search_parts_internal.h"
#include "graph/implicit_shortcuts.h"
#include "graph/pattern_rules.h"
#include "platform/drive_letters.h"
#include "platform/paths.h"
#include "graph/search_paths.h"
#include "run/messages.h"
#include "run/settings.h"

namespace graph {

namespace {

// Whether the search in progress may be remembered as failing for any stem
// of its directory (implicit_failures_internal.h), and the live candidates
// whose first prerequisite name it marked impossible.
struct failure_watch {
  bool on = false;
  std::vector<uint32_t> marked;
  std::vector<const rule_candidate*> marked_by;  // the candidates of `marked`
};

// What one search works in.  A search may start another (an intermediate
// file's), so each search in progress has its own; they are kept for the run
// so that their buffers serve later searches instead of being made anew.
struct search_scratch {
  std::vector<rule_candidate> candidates;
  std::vector<candidate_name> names;
  std::vector<prereq_found> found;
  name_store store;
  std::string stem;
  failure_watch watch;
  search_shape shape;      // of a watched top-level search, as collected
  std::string first_name;  // a candidate's first prerequisite name, made directly
};

// How an intermediate file's name was made, for its search: the lengths of
// the prerequisite pattern's text before and after the stem, and where to
// tell whether its failure holds for any stem (null: nobody asks).
struct intermediate_origin {
  size_t pattern_head = 0;
  size_t pattern_tail = 0;
  bool* fails_for_any_stem = nullptr;
};

std::vector<std::unique_ptr<search_scratch>> scratches;
size_t scratches_in_use = 0;

// Lends the next free scratch for the lifetime of one search.
struct scratch_loan {
  search_scratch* scratch;
  scratch_loan() {
    if (scratches_in_use == scratches.size()) scratches.push_back(std::make_unique<search_scratch>());
    scratch = scratches[scratches_in_use++].get();
    scratch->candidates.clear();
    scratch->found.clear();
    scratch->watch.on = false;
    scratch->watch.marked.clear();
    scratch->watch.marked_by.clear();
  }
  ~scratch_loan() { --scratches_in_use; }
  scratch_loan(const scratch_loan&) = delete;
  scratch_loan& operator=(const scratch_loan&) = delete;
};

// Stems longer than this are not tried: no real file name needs one, and
// names built from them would only be longer.
constexpr size_t max_stem = 1023;

// Names longer than this are searched in full every time: with the pattern
// text an intermediate's name adds, their stems stay well below max_stem.
constexpr size_t max_remembered_name = 256;

bool search(file_node* file, bool archive, unsigned depth, unsigned level, const intermediate_origin* origin);

bool is_match_anything(const pattern_rule* rule, unsigned index) {
  return rule->target_patterns[index][0] == '%' && rule->target_patterns[index][1] == '\0';
}

bool has_match_anything_target(const pattern_rule* rule) {
  for (unsigned i = 0; i < rule->pattern_count; ++i)
    if (is_match_anything(rule, i)) return true;
  return false;
}

size_t directory_part_length(const char* name, size_t length) {
  const char* last = platform::last_dir_separator(name);
  if (last == nullptr && platform::has_drive_letters() && length >= 2 && name[1] == ':') last = name + 1;
  if (last == nullptr || last == name + length - 1) return 0;
  return static_cast<size_t>(last - name) + 1;
}

// Matches target pattern `index` of `rule` against the subject; fills the
// candidate's stem fields.  True on a match.  A pattern with a directory of
// its own (`has_directory`) is matched against the whole name.
bool match_target(const search_subject& subject, pattern_rule* rule, unsigned index, bool has_directory,
                  rule_candidate* out) {
  const char* pattern = rule->target_patterns[index];
  const char* suffix = rule->after_percent[index];
  const size_t prefix = static_cast<size_t>(suffix - 1 - pattern);
  const size_t pattern_length = rule->pattern_lengths[index];
  if (pattern_length > subject.length) return false;
  // Most patterns fail on their suffix: test it before anything else.
  const size_t suffix_length = pattern_length - prefix - 1;
  const char* tail = subject.name + subject.length - suffix_length;
  if (suffix_length > 0 && suffix[suffix_length - 1] != tail[suffix_length - 1]) return false;
  if (std::memcmp(suffix, tail, suffix_length) != 0) return false;
  size_t start = prefix;
  size_t stem = subject.length - pattern_length + 1;
  const bool prefixed = subject.dir_length > 0 && !has_directory;
  if (prefixed) {
    if (subject.dir_length > stem) return false;
    start += subject.dir_length;
    stem -= subject.dir_length;
    if (std::strncmp(pattern, subject.name + subject.dir_length, prefix) != 0) return false;
  } else if (std::strncmp(pattern, subject.name, prefix) != 0) {
    return false;
  }
  out->rule = rule;
  out->target_index = index;
  out->stem_start = start;
  out->stem_chars = stem;
  out->stem_length = stem + (prefixed ? subject.dir_length : 0);
  out->dir_prefixed = prefixed;
  return true;
}

// Orders candidates by stem length, keeping list order among equals.  The
// list is short for nearly every name, and an insertion sort then needs no
// buffer of its own.
void sort_by_stem_length(std::vector<rule_candidate>* candidates) {
  const auto shorter = [](const rule_candidate& a, const rule_candidate& b) {
    return a.stem_length < b.stem_length;
  };
  if (candidates->size() > 32) {
    std::stable_sort(candidates->begin(), candidates->end(), shorter);
    return;
  }
  for (size_t i = 1; i < candidates->size(); ++i) {
    const rule_candidate moving = (*candidates)[i];
    size_t j = i;
    for (; j > 0 && shorter(moving, (*candidates)[j - 1]); --j) (*candidates)[j] = (*candidates)[j - 1];
    (*candidates)[j] = moving;
  }
}

bool tracing() { return (run::settings.debug_mask & run::debug_implicit) != 0; }

// Target pattern `index` of `rule` as a candidate, when it is one; sets
// *specific_match when a pattern other than "%" matched.
void consider_pattern(const search_subject& subject, pattern_rule* rule, unsigned index, bool has_directory,
                      bool* specific_match, std::vector<rule_candidate>* candidates) {
  // A non-terminal match-anything rule never makes an intermediate file.
  if (subject.level > 0 && is_match_anything(rule, index) && !rule->is_terminal) return;
  rule_candidate candidate;
  if (!match_target(subject, rule, index, has_directory, &candidate)) return;
  if (!is_match_anything(rule, index)) *specific_match = true;
  // Neither prerequisites nor recipe: it exists only to be matched.
  if (rule->prereqs == nullptr && rule->recipe == nullptr) return;
  candidates->push_back(candidate);
}

// Every matching target pattern of every usable rule, in list order.
bool collect_candidates(const search_subject& subject, std::vector<rule_candidate>* candidates) {
  bool specific_match = false;
  if (!tracing() && subject.length > 0) {
    // Only patterns ending in the name's last character (or in "%") can match.
    const unsigned char last = static_cast<unsigned char>(subject.name[subject.length - 1]);
    for (const indexed_pattern& entry : patterns_ending_with(last)) {
      pattern_rule* rule = entry.rule;
      if ((rule->prereqs != nullptr && rule->recipe == nullptr) || rule->being_tried) continue;
      consider_pattern(subject, rule, entry.index, entry.has_directory, &specific_match, candidates);
    }
  } else {
    for (pattern_rule* rule = pattern_rules; rule != nullptr; rule = rule->next) {
      // Prerequisites without a recipe: the rule only cancels a built-in one.
      if (rule->prereqs != nullptr && rule->recipe == nullptr) continue;
      if (rule->being_tried) {
        run::debug_trace(run::debug_implicit, subject.depth, "Avoiding implicit rule recursion.\n");
        continue;
      }
      for (unsigned i = 0; i < rule->pattern_count; ++i)
        consider_pattern(subject, rule, i, pattern_has_directory(rule->target_patterns[i]), &specific_match,
                         candidates);
    }
  }
  sort_by_stem_length(candidates);
  if (specific_match) {
    for (rule_candidate& candidate : *candidates)
      if (!candidate.rule->is_terminal && has_match_anything_target(candidate.rule)) candidate.rule = nullptr;
  }
  return !candidates->empty();
}

// True when which target patterns match the subject is decided by the text
// its prerequisite pattern put around the stem: the same for any stem.
bool matches_fixed_by_pattern_text(const search_subject& subject) {
  if (subject.pattern_tail == 0) return false;
  const char* head = subject.name + subject.dir_length;
  const char* tail = subject.name + subject.length - subject.pattern_tail;
  const unsigned char last = static_cast<unsigned char>(subject.name[subject.length - 1]);
  for (const indexed_pattern& entry : patterns_ending_with(last)) {
    const pattern_rule* rule = entry.rule;
    if ((rule->prereqs != nullptr && rule->recipe == nullptr) || rule->being_tried) continue;
    if (is_match_anything(rule, entry.index)) continue;
    if (entry.has_directory) return false;
    const char* pattern = rule->target_patterns[entry.index];
    const char* suffix = rule->after_percent[entry.index];
    const size_t prefix_length = static_cast<size_t>(suffix - 1 - pattern);
    const size_t suffix_length = rule->pattern_lengths[entry.index] - prefix_length - 1;
    const size_t tail_seen = std::min(suffix_length, subject.pattern_tail);
    if (std::memcmp(suffix + suffix_length - tail_seen, tail + subject.pattern_tail - tail_seen, tail_seen) !=
        0)
      continue;
    if (suffix_length > subject.pattern_tail) return false;
    const size_t head_seen = std::min(prefix_length, subject.pattern_head);
    if (std::memcmp(pattern, head, head_seen) != 0) continue;
    if (prefix_length > subject.pattern_head) return false;
  }
  return true;
}

// The name the candidate's first prerequisite pattern gives without the
// name-list parser: the directory part when it was split off, then the
// pattern with the stem for its "%".
void first_prereq_name(const search_subject& subject, const rule_candidate& candidate, std::string* out) {
  const char* pattern = candidate.rule->prereqs->name;
  const char* percent = std::strchr(pattern, '%');
  out->assign(subject.name, candidate.dir_prefixed ? subject.dir_length : 0);
  if (percent == nullptr) {
    out->append(pattern);
    return;
  }
  out->append(pattern, static_cast<size_t>(percent - pattern));
  out->append(subject.name + candidate.stem_start, candidate.stem_chars);
  out->append(percent + 1);
}

// Where the text of prerequisite pattern `pattern` before and after its "%"
// lies, for the origin of the intermediate name it makes.
void describe_origin(const char* pattern, intermediate_origin* origin) {
  const char* percent = std::strchr(pattern, '%');
  if (percent == nullptr) return;
  const char* head = pattern;
  for (const char* c = pattern; c < percent; ++c)
    if (platform::is_dir_separator(*c)) head = c + 1;
  origin->pattern_head = static_cast<size_t>(percent - head);
  origin->pattern_tail = std::strlen(percent + 1);
}

// Repeats the lasting effect of a remembered failure for this subject: the
// names it marked impossible, made with this subject's stems.  False (and
// nothing done) when a stem could lead a search elsewhere.
bool repeat_failure(const search_subject& subject, const std::vector<rule_candidate>& candidates,
                    const remembered& failure, std::string* name) {
  for (const rule_candidate& candidate : candidates) {
    if (candidate.rule == nullptr) continue;
    if (candidate.stem_chars == 0) return false;
    const char first = subject.name[candidate.stem_start];
    if (first == '.' || first == '~') return false;
  }
  const std::vector<uint32_t>& marked = failure.marked;
  if (marked.empty()) return true;
  if (failure.plan != nullptr) {
    dir_listing* listing = failure.record->contents;
    if (listing != nullptr && listing->listed_names.slots != nullptr) {
      owe_marks(listing, subject.name, failure.plan);
      return true;
    }
  }
  size_t next = 0;
  uint32_t live = 0;
  for (const rule_candidate& candidate : candidates) {
    if (next == marked.size()) break;
    if (candidate.rule == nullptr) continue;
    if (live++ != marked[next]) continue;
    ++next;
    first_prereq_name(subject, candidate, name);
    mark_impossible(name->c_str());
  }
  return true;
}

// True when an earlier candidate of the watched search marked the name this
// one's first prerequisite gives, for any stem: same target and prerequisite
// pattern.  Its name is then rejected as impossible, the same for any stem.
bool repeats_marked_name(const failure_watch& watch, const rule_candidate& candidate) {
  const pattern_rule* rule = candidate.rule;
  for (const rule_candidate* earlier : watch.marked_by) {
    if (earlier->dir_prefixed == candidate.dir_prefixed &&
        std::strcmp(earlier->rule->target_patterns[earlier->target_index],
                    rule->target_patterns[candidate.target_index]) == 0 &&
        std::strcmp(earlier->rule->prereqs->name, rule->prereqs->name) == 0)
      return true;
  }
  return false;
}

bool is_own_prereq(const file_node* file, const char* name) {
  for (const prereq* p = file->prereqs; p != nullptr; p = p->next) {
    const char* shown = p->name != nullptr ? p->name : p->file->name;
    if (std::strcmp(shown, name) == 0) return true;
  }
  return false;
}

enum class verdict { accepted, failed, ruled_out };

// Examines one name of the rule being tried; accepted names go to `found`.
// With a watch on, anything but a failure that holds for any stem turns it
// off; `origin` tells how the name was made from its pattern.
verdict examine_name(const search_subject& subject, const candidate_name& entry, bool intermediates_allowed,
                     std::vector<prereq_found>* found, failure_watch* watch, intermediate_origin* origin) {
  const char* name = entry.name;
  const known_presence known = presence_known(name);
  watch->on = false;  // back on below only for a failure that holds for any stem
  if (known == known_presence::impossible) {
    run::debug_trace(run::debug_implicit, subject.depth,
                     entry.literal ? "Rejecting impossible rule prerequisite '%s'.\n"
                                   : "Rejecting impossible implicit prerequisite '%s'.\n",
                     name);
    return verdict::ruled_out;
  }
  run::debug_trace(run::debug_implicit, subject.depth,
                   entry.literal ? "Trying rule prerequisite '%s'.\n" : "Trying implicit prerequisite '%s'.\n",
                   name);
  prereq_found accepted;
  accepted.order_only = entry.order_only;
  if (known == known_presence::present || is_own_prereq(subject.file, name) || file_find(name) != nullptr ||
      (known == known_presence::unknown && file_present(name))) {
    accepted.name = core::intern_string(name);
    found->push_back(accepted);
    return verdict::accepted;
  }
  if (const char* path = graph::find_in_search_paths(name, nullptr, nullptr, nullptr)) {
    run::debug_trace(run::debug_implicit, subject.depth, "Found prerequisite '%s' as VPATH '%s'\n", name, path);
    accepted.name = core::intern_string(name);
    found->push_back(accepted);
    return verdict::accepted;
  }
  if (!intermediates_allowed) return verdict::failed;
  run::debug_trace(run::debug_implicit, subject.depth, "Looking for a rule with intermediate file '%s'.\n",
                   name);
  name = core::intern_string(name);
  accepted.name = name;
  file_node* temporary = new file_node();
  temporary->name = name;
  temporary->hname = name;
  bool fails_for_any_stem = false;
  if (origin != nullptr) origin->fails_for_any_stem = &fails_for_any_stem;
  if (!search(temporary, false, subject.depth + 1, subject.level + 1, origin)) {
    discard_temporary(temporary);
    mark_impossible(name);
    watch->on = fails_for_any_stem;
    return verdict::failed;
  }
  accepted.matched_pattern = temporary->name;
  accepted.intermediate_entry = temporary;
  temporary->name = name;
  found->push_back(accepted);
  return verdict::accepted;
}

void discard_found(std::vector<prereq_found>* found) {
  for (const prereq_found& entry : *found)
    if (entry.intermediate_entry != nullptr) discard_temporary(entry.intermediate_entry);
  found->clear();
}

// Tries one candidate; true when its rule applies, with `found` filled.  A
// watch on stays on only for a failure that holds for any stem; `live` is the
// candidate's place among those still in the running, for the watch's marks.
bool try_candidate(const search_subject& subject, rule_candidate* candidate, bool intermediates_allowed,
                   bool* scope_ready, search_scratch* scratch, uint32_t live) {
  failure_watch* watch = &scratch->watch;
  std::string* stem = &scratch->stem;
  std::vector<prereq_found>* found = &scratch->found;
  const char* stem_text = subject.name + candidate->stem_start;
  const int stem_shown = static_cast<int>(candidate->stem_chars);
  if (candidate->stem_chars > max_stem) {
    run::debug_trace(run::debug_implicit, subject.depth, "Stem too long: '%.*s'.\n", stem_shown, stem_text);
    watch->on = false;
    return false;
  }
  run::debug_trace(run::debug_implicit, subject.depth, "Trying pattern rule with stem '%.*s'.\n", stem_shown,
                   stem_text);
  stem->assign(stem_text, candidate->stem_chars);
  pattern_rule* rule = candidate->rule;
  if (rule->prereqs == nullptr) return true;
  // Without intermediate files, a first prerequisite that cannot be found
  // fails the rule before any name is made.
  if (!intermediates_allowed && !tracing()) {
    bool for_any_stem = false;
    if (prereq_certainly_missing(subject, *candidate, rule->prereqs, &for_any_stem)) {
      candidate->missing_for_any_stem = for_any_stem;
      if (!for_any_stem) watch->on = false;
      return false;
    }
  }
  // Only the first search of a top-level name looks for intermediate files
  // while watched, and only through a first name missing for any stem.
  if (!intermediates_allowed || subject.level > 0 || !candidate->missing_for_any_stem) watch->on = false;

  file_node* file = subject.file;
  const char* saved_stem = file->stem;
  file->stem = stem->c_str();  // $* names the stem while prerequisites are expanded
  rule->being_tried = true;
  std::vector<candidate_name>& names = scratch->names;
  names.clear();
  scratch->store.used = 0;
  rule_prereq_names(subject, rule, *candidate, *stem, scope_ready, &scratch->store, &names);
  intermediate_origin origin;
  bool watched = watch->on;
  if (watched) {
    // A remembered failure makes this name directly: it must be the one made.
    first_prereq_name(subject, *candidate, &scratch->first_name);
    watched = !names.empty() && scratch->first_name == names[0].name;
    describe_origin(rule->prereqs->name, &origin);
  }
  verdict outcome = verdict::accepted;
  failure_watch unwatched;
  for (const candidate_name& entry : names) {
    const bool first = &entry == names.data();
    outcome = examine_name(subject, entry, intermediates_allowed, found, first && watched ? watch : &unwatched,
                           first && watched ? &origin : nullptr);
    if (outcome != verdict::accepted) break;
  }
  if (watched && outcome == verdict::ruled_out && repeats_marked_name(*watch, *candidate)) {
    watch->on = true;
  } else if (!watched || outcome != verdict::failed || !watch->on) {
    watch->on = false;
  } else {
    watch->marked.push_back(live);
    watch->marked_by.push_back(candidate);
  }
  file->stem = saved_stem;
  rule->being_tried = false;
  if (outcome == verdict::ruled_out) candidate->rule = nullptr;
  if (outcome == verdict::accepted) return true;
  discard_found(found);
  return false;
}

bool search(file_node* file, bool archive, unsigned depth, unsigned level, const intermediate_origin* origin) {
  search_subject subject;
  subject.file = file;
  subject.name = file->name;
  if (archive) {
    const char* open = std::strchr(file->name, '(');
    if (open != nullptr) subject.name = open;
  }
  subject.length = std::strlen(subject.name);
  subject.depth = depth;
  subject.level = level;
  if (!archive && !is_member_name(subject.name))
    subject.dir_length = directory_part_length(subject.name, subject.length);
  if (origin != nullptr) {
    subject.pattern_head = origin->pattern_head;
    subject.pattern_tail = origin->pattern_tail;
  }
  if (!tracing()) prepare_shortcuts(&subject);

  const scratch_loan loan;
  search_scratch* scratch = loan.scratch;
  std::vector<rule_candidate>& candidates = scratch->candidates;
  failure_watch& watch = scratch->watch;
  const bool top = level == 0;
  watch.on = !tracing() && !archive && subject.plain_rest && subject.length <= max_remembered_name &&
             file->prereqs == nullptr && !graph::search_paths_defined() &&
             (top || (origin != nullptr && origin->fails_for_any_stem != nullptr));
  failure_grounds started;
  if (watch.on) started = failure_grounds_now();
  const bool any = collect_candidates(subject, &candidates);
  if (watch.on && !top && !matches_fixed_by_pattern_text(subject)) watch.on = false;
  if (!any) {
    if (watch.on && !top) *origin->fails_for_any_stem = true;
    return false;
  }
  if (watch.on && top) {
    shape_of(subject, candidates, &scratch->shape);
    const remembered* marked = remembered_failure(subject, scratch->shape);
    if (marked != nullptr && repeat_failure(subject, candidates, *marked, &scratch->first_name)) return false;
  }

  bool scope_ready = false;
  for (int pass = 0; pass < 2; ++pass) {
    const bool intermediates_allowed = pass == 1;
    uint32_t live = 0;
    for (rule_candidate& candidate : candidates) {
      if (candidate.rule == nullptr) continue;
      const uint32_t place = live++;
      if (intermediates_allowed && candidate.rule->is_terminal) continue;
      if (!try_candidate(subject, &candidate, intermediates_allowed, &scope_ready, scratch, place)) continue;
      apply_found_rule(subject, candidate, scratch->stem, scratch->found);
      return true;
    }
  }
  if (watch.on) {
    if (top)
      remember_failure(subject, scratch->shape, watch.marked, watch.marked_by, started);
    else
      *origin->fails_for_any_stem = true;
  }
  return false;
}

}  // namespace

bool search_pattern_rules(file_node* file, bool archive, unsigned depth, unsigned level) {
  return search(file, archive, depth, level, nullptr);
}

bool apply_implicit_rule(file_node* file, unsigned depth) {
  run::debug_trace(run::debug_implicit, depth, "Looking for an implicit rule for '%s'.\n", file->name);
  if (search_pattern_rules(file, false, depth, 0)) return true;
  if (!is_member_name(file->name)) return false;
  run::debug_trace(run::debug_implicit, depth, "Looking for archive-member implicit rule for '%s'.\n",
                   file->name);
  return search_pattern_rules(file, true, depth, 0);
}

}  // namespace graph
