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
#include <string>
#include <string_view>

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
// of its directory (implicit_failures_internal.h).
struct failure_watch {
  bool on = false;
};

struct search_scratch;

// How an intermediate file's name was made, for its search: the lengths of
// the prerequisite pattern's text before and after the stem, and where to
// tell whether its failure holds for any stem (null: nobody asks).  Of a
// watched chain also: the top-level search, and where in the name the stem
// of its candidate being tried lies.
struct intermediate_origin {
  size_t pattern_head = 0;
  size_t pattern_tail = 0;
  bool* fails_for_any_stem = nullptr;
  search_scratch* top = nullptr;
  size_t stem_at = 0;
  size_t stem_length = 0;
};

// What examining one name came to; `nested` asks first for the search of an
// intermediate file (`pending_intermediate`).
enum class verdict { accepted, failed, ruled_out, nested };

// An intermediate file whose own search is wanted before the name examined
// can be judged.
struct pending_intermediate {
  file_node* temporary = nullptr;
  prereq_found accepted;  // what the name becomes when the search finds a rule
  bool fails_for_any_stem = false;
};

// One search in progress.  A search may need another (an intermediate
// file's) before it can go on; that one runs in the next scratch while this
// one waits, so a chain of any length takes no stack of its own.  Scratches
// are kept for the run so that their buffers serve later searches.
struct search_scratch {
  std::vector<rule_candidate> candidates;
  std::vector<candidate_name> names;
  std::vector<prereq_found> found;
  name_store store;
  std::string stem;
  failure_watch watch;
  search_shape shape;  // of a watched top-level search, as collected
  // Of the same: where its candidates' stems start (each once), and whether
  // one of their rules expands its prerequisites a second time.
  std::vector<size_t> stem_starts;
  bool expands_twice = false;
  std::string first_name;  // a candidate's first prerequisite name, made directly

  search_subject subject;
  const intermediate_origin* origin = nullptr;  // of the subject, when an intermediate
  // The top-level search of a watched chain (this one at the top), where the
  // stem of its candidate being tried lies in this subject's name, and the
  // marks the chain made (kept at the top).
  search_scratch* top = nullptr;
  size_t top_at = 0;
  std::vector<made_mark> marks;
  // Kept at the top too: the judgements on directories the chain rested on,
  // and whether each could be made in another directory as well.
  std::vector<judged_pattern> judged;
  bool judged_portable = true;
  failure_grounds started;   // when a watched search began
  bool scope_ready = false;  // the file's variables are set up
  int pass = 0;
  size_t next_candidate = 0;

  // The candidate being tried, while its names are examined.
  bool trying = false;
  const char* saved_stem = nullptr;
  bool watched = false;     // its first name is watched
  size_t first_top_at = 0;  // where the top stem lies in the first name, when watched
  size_t next_name = 0;
  verdict outcome = verdict::accepted;
  intermediate_origin first_origin;  // of an intermediate made from the first name
  failure_watch unwatched;           // for the names not watched
  pending_intermediate pending;
};

std::vector<std::unique_ptr<search_scratch>> scratches;
size_t scratches_in_use = 0;

// The next free scratch, made ready for a new search.
search_scratch* push_scratch() {
  if (scratches_in_use == scratches.size()) scratches.push_back(std::make_unique<search_scratch>());
  search_scratch* scratch = scratches[scratches_in_use++].get();
  scratch->candidates.clear();
  scratch->found.clear();
  scratch->watch.on = false;
  scratch->marks.clear();
  scratch->judged.clear();
  scratch->judged_portable = true;
  scratch->scope_ready = false;
  scratch->pass = 0;
  scratch->next_candidate = 0;
  scratch->trying = false;
  return scratch;
}

// Stems longer than this are not tried: no real file name needs one, and
// names built from them would only be longer.
constexpr size_t max_stem = 1023;

// Names longer than this are searched in full every time: with the pattern
// text an intermediate's name adds, their stems stay well below max_stem.
constexpr size_t max_remembered_name = 256;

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
    // Only patterns whose text after the "%" ends the name can match.
    static std::vector<indexed_pattern> buffer;
    for (const indexed_pattern& entry : patterns_that_may_match(subject.name, subject.length, &buffer)) {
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

// True when `name` is the name the candidate's first prerequisite pattern
// gives (first_prereq_name), compared in place.
bool is_first_prereq_name(const search_subject& subject, const rule_candidate& candidate, const char* name) {
  const char* pattern = candidate.rule->prereqs->name;
  const char* percent = std::strchr(pattern, '%');
  const size_t dir = candidate.dir_prefixed ? subject.dir_length : 0;
  const size_t head = percent != nullptr ? static_cast<size_t>(percent - pattern) : std::strlen(pattern);
  const char* after = percent != nullptr ? percent + 1 : pattern + head;
  const size_t stem = percent != nullptr ? candidate.stem_chars : 0;
  const size_t tail = std::strlen(after);
  if (std::strlen(name) != dir + head + stem + tail) return false;
  return std::memcmp(name, subject.name, dir) == 0 && std::memcmp(name + dir, pattern, head) == 0 &&
         std::memcmp(name + dir + head, subject.name + candidate.stem_start, stem) == 0 &&
         std::memcmp(name + dir + head + stem, after, tail) == 0;
}

// True when one of the file's own prerequisites is the first prerequisite
// name of a live candidate: its search would accept that name, where the
// search remembered failed.
bool own_prereq_is_first_name(const search_subject& subject, const std::vector<rule_candidate>& candidates) {
  for (const prereq* p = subject.file->prereqs; p != nullptr; p = p->next) {
    const char* shown = p->name != nullptr ? p->name : p->file->name;
    for (const rule_candidate& candidate : candidates)
      if (candidate.rule != nullptr && is_first_prereq_name(subject, candidate, shown)) return true;
  }
  return false;
}

// True when a live candidate's rule has a prerequisite expanded a second
// time: its names may then depend on the file's own prerequisites ($^).
bool expands_prereqs_twice(const std::vector<rule_candidate>& candidates) {
  for (const rule_candidate& candidate : candidates) {
    if (candidate.rule == nullptr) continue;
    for (const prereq* p = candidate.rule->prereqs; p != nullptr; p = p->next)
      if (p->needs_second_expansion) return true;
  }
  return false;
}

// Makes the marks of a remembered failure for this subject, or owes them to
// its directory's listing.
void repeat_marks(const search_subject& subject, const remembered& failure) {
  if (failure.plan == nullptr) return;
  if (failure.record != nullptr) {
    dir_listing* listing = failure.record->contents;
    if (listing != nullptr && listing->listed_names.slots != nullptr) {
      owe_marks(listing, subject.name, failure.plan);
      return;
    }
  }
  make_planned_marks(failure.plan, subject.name);
}

// True when every prerequisite of the file is an entry of the file table.
// None of them can then be a name a remembered failure would have taken: a
// failure is remembered only while the file table's summary holds no name of
// the forms its rules want, and is forgotten when the summary gains one.
bool prereqs_entered(const file_node* file) {
  for (const prereq* p = file->prereqs; p != nullptr; p = p->next)
    if (p->name != nullptr || p->file == nullptr) return false;
  return true;
}

// Repeats the lasting effect of a remembered failure for this subject: the
// names it marked impossible, made with this subject's stems.  False (and
// nothing done) when a stem, or one of the file's own prerequisites, could
// lead a search elsewhere.
bool repeat_failure(const search_subject& subject, const std::vector<rule_candidate>& candidates,
                    const remembered& failure) {
  for (const rule_candidate& candidate : candidates) {
    if (candidate.rule == nullptr) continue;
    if (candidate.stem_chars == 0) return false;
    const char first = subject.name[candidate.stem_start];
    if (first == '.' || first == '~') return false;
  }
  if (subject.file->prereqs != nullptr && own_prereq_is_first_name(subject, candidates)) return false;
  repeat_marks(subject, failure);
  return true;
}

// Keeps at the top of the chain that the prerequisite pattern `pattern`
// gave no name for any stem in the subject's directory.
void note_judgement(search_scratch* scratch, const rule_candidate& candidate, const char* pattern) {
  search_scratch* top = scratch->top;
  const search_subject& subject = scratch->subject;
  const size_t top_dir = top->subject.dir_length;
  // Judged in a directory of its own, not one below the top-level name's.
  if (!candidate.dir_prefixed || subject.dir_length < top_dir ||
      std::memcmp(subject.name, top->subject.name, top_dir) != 0) {
    top->judged_portable = false;
    return;
  }
  const std::string_view subdir(subject.name + top_dir, subject.dir_length - top_dir);
  // A chain judges the same pattern in the same place once per name it makes.
  for (const judged_pattern& seen : top->judged)
    if (seen.pattern == pattern && seen.subdir == subdir) return;
  top->judged.push_back({std::string(subdir), pattern});
}

// The top-level candidate being tried in the watched chain of `scratch`.
const rule_candidate& top_candidate(const search_scratch* scratch) {
  return scratch->top->candidates[scratch->top->next_candidate];
}

// True when the chain marked `name` earlier, the same for any stem: the
// same text, with the stem it was made from at the same place.
bool chain_marked(const search_scratch* scratch, const char* name) {
  const rule_candidate& candidate = top_candidate(scratch);
  for (const made_mark& mark : scratch->top->marks) {
    if (mark.name == name && mark.stem_at - mark.stem_from == scratch->first_top_at - candidate.stem_start)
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

// Examines one name of the rule being tried; accepted names go to `found`.
// With a watch on, anything but a failure that holds for any stem turns it
// off.  A name that only an intermediate file's search can judge gives
// `nested`, with that search described in `pending`.
verdict examine_name(const search_subject& subject, const candidate_name& entry, bool intermediates_allowed,
                     std::vector<prereq_found>* found, failure_watch* watch, pending_intermediate* pending) {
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
  pending->temporary = temporary;
  pending->accepted = accepted;
  pending->fails_for_any_stem = false;
  return verdict::nested;
}

// Judges the name examine_name left pending by its intermediate file's
// search: `made` when that search found a rule.
verdict finish_intermediate(bool made, std::vector<prereq_found>* found, failure_watch* watch,
                            pending_intermediate* pending) {
  file_node* temporary = pending->temporary;
  const char* name = pending->accepted.name;
  if (!made) {
    discard_temporary(temporary);
    mark_impossible(name);
    watch->on = pending->fails_for_any_stem;
    return verdict::failed;
  }
  pending->accepted.matched_pattern = temporary->name;
  pending->accepted.intermediate_entry = temporary;
  temporary->name = name;
  found->push_back(pending->accepted);
  return verdict::accepted;
}

void discard_found(std::vector<prereq_found>* found) {
  for (const prereq_found& entry : *found)
    if (entry.intermediate_entry != nullptr) discard_temporary(entry.intermediate_entry);
  found->clear();
}

enum class try_start { fails, applies, examine };

// Starts trying one candidate: its stem, then the names its prerequisites
// give, left in the scratch for examine_names.  A watch on stays on only for
// a failure that holds for any stem.
try_start begin_try(search_scratch* scratch, rule_candidate* candidate, bool intermediates_allowed) {
  const search_subject& subject = scratch->subject;
  failure_watch* watch = &scratch->watch;
  std::string* stem = &scratch->stem;
  const char* stem_text = subject.name + candidate->stem_start;
  const int stem_shown = static_cast<int>(candidate->stem_chars);
  if (candidate->stem_chars > max_stem) {
    run::debug_trace(run::debug_implicit, subject.depth, "Stem too long: '%.*s'.\n", stem_shown, stem_text);
    watch->on = false;
    return try_start::fails;
  }
  run::debug_trace(run::debug_implicit, subject.depth, "Trying pattern rule with stem '%.*s'.\n", stem_shown,
                   stem_text);
  stem->assign(stem_text, candidate->stem_chars);
  pattern_rule* rule = candidate->rule;
  if (rule->prereqs == nullptr) return try_start::applies;
  // Without intermediate files, a first prerequisite that cannot be found
  // fails the rule before any name is made.
  if (!intermediates_allowed && !tracing()) {
    bool for_any_stem = false;
    if (prereq_certainly_missing(subject, *candidate, rule->prereqs, &for_any_stem)) {
      candidate->missing_for_any_stem = for_any_stem;
      if (!for_any_stem) watch->on = false;
      if (watch->on) note_judgement(scratch, *candidate, rule->prereqs->name);
      return try_start::fails;
    }
  }
  // A watched search looks for intermediate files only through a first name
  // missing for any stem.
  if (!intermediates_allowed || !candidate->missing_for_any_stem) watch->on = false;

  file_node* file = subject.file;
  scratch->saved_stem = file->stem;
  file->stem = stem->c_str();  // $* names the stem while prerequisites are expanded
  rule->being_tried = true;
  std::vector<candidate_name>& names = scratch->names;
  names.clear();
  scratch->store.used = 0;
  rule_prereq_names(subject, rule, *candidate, *stem, &scratch->scope_ready, &scratch->store, &names);
  scratch->first_origin = intermediate_origin{};
  bool watched = watch->on;
  if (watched) {
    // A remembered failure makes this name directly: it must be the one made.
    first_prereq_name(subject, *candidate, &scratch->first_name);
    watched = !names.empty() && scratch->first_name == names[0].name;
    describe_origin(rule->prereqs->name, &scratch->first_origin);
    // The top stem lies inside every stem of a watched chain: the first name
    // holds it where the candidate's stem holds it, moved by the text put
    // before the stem.
    if (subject.level == 0) scratch->top_at = candidate->stem_start;
    const size_t top_length = top_candidate(scratch).stem_chars;
    const char* percent = std::strchr(rule->prereqs->name, '%');
    if (percent == nullptr || scratch->top_at < candidate->stem_start ||
        scratch->top_at + top_length > candidate->stem_start + candidate->stem_chars) {
      watched = false;  // not so: the chain is searched in full
    } else {
      scratch->first_top_at = (candidate->dir_prefixed ? subject.dir_length : 0) +
                              static_cast<size_t>(percent - rule->prereqs->name) +
                              (scratch->top_at - candidate->stem_start);
    }
  }
  scratch->watched = watched;
  scratch->next_name = 0;
  scratch->outcome = verdict::accepted;
  return try_start::examine;
}

// The watch the name being examined reports to: only the first is watched.
failure_watch* watch_of_name(search_scratch* scratch) {
  return scratch->next_name == 0 && scratch->watched ? &scratch->watch : &scratch->unwatched;
}

// Examines the candidate's names from where it stands, until one is not
// accepted or all are; `nested` when an intermediate file must be searched
// first (then finish_intermediate, and this again).
verdict examine_names(search_scratch* scratch, bool intermediates_allowed) {
  const std::vector<candidate_name>& names = scratch->names;
  while (scratch->outcome == verdict::accepted && scratch->next_name < names.size()) {
    scratch->outcome = examine_name(scratch->subject, names[scratch->next_name], intermediates_allowed,
                                    &scratch->found, watch_of_name(scratch), &scratch->pending);
    if (scratch->outcome == verdict::nested) return verdict::nested;
    if (scratch->outcome == verdict::accepted) ++scratch->next_name;
  }
  return scratch->outcome;
}

// Ends the try of a candidate whose names were examined; true when its rule
// applies, with `found` filled.
bool end_try(search_scratch* scratch, rule_candidate* candidate) {
  failure_watch* watch = &scratch->watch;
  const verdict outcome = scratch->outcome;
  if (scratch->watched && outcome == verdict::ruled_out && chain_marked(scratch, scratch->names[0].name))
    watch->on = true;
  else if (!scratch->watched || outcome != verdict::failed)
    watch->on = false;
  scratch->subject.file->stem = scratch->saved_stem;
  candidate->rule->being_tried = false;
  if (outcome == verdict::ruled_out) candidate->rule = nullptr;
  if (outcome == verdict::accepted) return true;
  discard_found(&scratch->found);
  return false;
}

// Sets up the search of `file` in `scratch` and collects its candidates;
// false when the search fails without trying one.
bool start_search(search_scratch* scratch, file_node* file, bool archive, unsigned depth, unsigned level,
                  const intermediate_origin* origin) {
  search_subject& subject = scratch->subject;
  subject = search_subject{};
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
  scratch->origin = origin;
  scratch->top = origin != nullptr && origin->top != nullptr ? origin->top : scratch;
  scratch->top_at = origin != nullptr ? origin->stem_at : 0;
  if (!tracing()) prepare_shortcuts(&subject);

  std::vector<rule_candidate>& candidates = scratch->candidates;
  failure_watch& watch = scratch->watch;
  const bool top = level == 0;
  // Down a chain the text around the top stem grows: with any top-level name
  // that may be remembered, the stems must stay within max_stem.
  watch.on = !tracing() && !archive && subject.plain_rest && !graph::search_paths_defined() &&
             (top ? subject.length <= max_remembered_name
                  : origin != nullptr && origin->fails_for_any_stem != nullptr &&
                        subject.length - origin->stem_length + max_remembered_name <= max_stem);
  if (watch.on) scratch->started = failure_grounds_now();
  // A name of a class whose failure is known needs no candidates collected:
  // only its stems' first characters are left to check.  Not while another
  // search is under way, whose rules being tried would be missing.
  if (watch.on && top && scratch == scratches.front().get()) {
    const class_failure* known = failure_by_class(subject);
    if (known != nullptr && (file->prereqs == nullptr || (!known->expands_twice && prereqs_entered(file)))) {
      bool plain_stems = true;
      for (const size_t start : known->stem_starts)
        if (subject.name[start] == '.' || subject.name[start] == '~') plain_stems = false;
      if (plain_stems) {
        repeat_marks(subject, known->lasting);
        return false;
      }
    }
  }
  const bool any = collect_candidates(subject, &candidates);
  if (watch.on && !top && !matches_fixed_by_pattern_text(subject)) watch.on = false;
  if (watch.on && file->prereqs != nullptr && expands_prereqs_twice(candidates)) watch.on = false;
  if (!any) {
    if (watch.on && !top) *origin->fails_for_any_stem = true;
    return false;
  }
  if (watch.on && top) {
    shape_of(subject, candidates, &scratch->shape);
    scratch->stem_starts.clear();
    for (const rule_candidate& candidate : candidates) {
      if (candidate.rule == nullptr) continue;
      if (std::find(scratch->stem_starts.begin(), scratch->stem_starts.end(), candidate.stem_start) ==
          scratch->stem_starts.end())
        scratch->stem_starts.push_back(candidate.stem_start);
    }
    scratch->expands_twice = expands_prereqs_twice(candidates);
    const remembered* marked = remembered_failure(subject, scratch->shape);
    // The same candidates may have failed alike in another directory.
    if (marked == nullptr && !some_target_pattern_has_directory())
      marked = failure_from_elsewhere(subject, scratch->shape);
    if (marked != nullptr && repeat_failure(subject, candidates, *marked)) {
      note_failure_class(subject, scratch->stem_starts, marked, scratch->expands_twice);
      return false;
    }
  }
  return true;
}

enum class step { found, failed, nested };

// Tries the candidates from where the search stands: `found` once a rule
// applied, `failed` when none can, `nested` when the intermediate file in
// `pending` must be searched first (then finish_intermediate, and this again).
step run_search(search_scratch* scratch) {
  std::vector<rule_candidate>& candidates = scratch->candidates;
  for (; scratch->pass < 2; ++scratch->pass) {
    const bool intermediates_allowed = scratch->pass == 1;
    for (; scratch->next_candidate < candidates.size(); ++scratch->next_candidate) {
      rule_candidate& candidate = candidates[scratch->next_candidate];
      if (!scratch->trying) {
        if (candidate.rule == nullptr) continue;
        if (intermediates_allowed && candidate.rule->is_terminal) continue;
        const try_start start = begin_try(scratch, &candidate, intermediates_allowed);
        if (start == try_start::fails) continue;
        scratch->trying = start == try_start::examine;
      }
      if (scratch->trying) {
        if (examine_names(scratch, intermediates_allowed) == verdict::nested) return step::nested;
        scratch->trying = false;
        if (!end_try(scratch, &candidate)) continue;
      }
      apply_found_rule(scratch->subject, candidate, scratch->stem, scratch->found);
      return step::found;
    }
    scratch->next_candidate = 0;
  }
  const failure_watch& watch = scratch->watch;
  if (watch.on) {
    if (scratch->subject.level == 0) {
      const bool portable = scratch->judged_portable && !some_target_pattern_has_directory();
      const remembered* kept = remember_failure(scratch->subject, scratch->shape, scratch->marks,
                                                scratch->started, portable ? &scratch->judged : nullptr);
      // The next name of its class needs no candidates collected either; not
      // from a search that ran while another was under way, whose rules
      // being tried were left out of its candidates.
      if (kept != nullptr && scratch == scratches.front().get())
        note_failure_class(scratch->subject, scratch->stem_starts, kept, scratch->expands_twice);
    } else {
      *scratch->origin->fails_for_any_stem = true;
    }
  }
  return step::failed;
}

// One search, with the searches of its intermediate files run one above the
// other in the scratches rather than on the stack.
bool search(file_node* file, bool archive, unsigned depth, unsigned level) {
  const size_t base = scratches_in_use;
  search_scratch* scratch = push_scratch();
  step result = start_search(scratch, file, archive, depth, level, nullptr) ? run_search(scratch)
                                                                            : step::failed;
  for (;;) {
    if (result == step::nested) {
      search_scratch* waiting = scratch;
      intermediate_origin* origin = nullptr;
      if (waiting->next_name == 0 && waiting->watched) {
        origin = &waiting->first_origin;
        origin->fails_for_any_stem = &waiting->pending.fails_for_any_stem;
        origin->top = waiting->top;
        origin->stem_at = waiting->first_top_at;
        origin->stem_length = top_candidate(waiting).stem_chars;
      }
      scratch = push_scratch();
      result = start_search(scratch, waiting->pending.temporary, false, waiting->subject.depth + 1,
                            waiting->subject.level + 1, origin)
                   ? run_search(scratch)
                   : step::failed;
      continue;
    }
    --scratches_in_use;
    if (scratches_in_use == base) return result == step::found;
    scratch = scratches[scratches_in_use - 1].get();
    failure_watch* watch = watch_of_name(scratch);
    scratch->outcome = finish_intermediate(result == step::found, &scratch->found, watch, &scratch->pending);
    if (scratch->outcome == verdict::failed && watch == &scratch->watch && watch->on) {
      // A mark the chain may owe any other name of its shape.
      const rule_candidate& candidate = top_candidate(scratch);
      scratch->top->marks.push_back(
          {scratch->pending.accepted.name, scratch->first_top_at, candidate.stem_start,
           scratch->top->subject.length - candidate.stem_start - candidate.stem_chars});
    }
    if (scratch->outcome == verdict::accepted) ++scratch->next_name;
    result = run_search(scratch);
  }
}

}  // namespace

bool search_pattern_rules(file_node* file, bool archive, unsigned depth, unsigned level) {
  return search(file, archive, depth, level);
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
