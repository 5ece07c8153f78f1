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

// What one search works in.  A search may start another (an intermediate
// file's), so each search in progress has its own; they are kept for the run
// so that their buffers serve later searches instead of being made anew.
struct search_scratch {
  std::vector<rule_candidate> candidates;
  std::vector<candidate_name> names;
  std::vector<prereq_found> found;
  name_store store;
  std::string stem;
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
  }
  ~scratch_loan() { --scratches_in_use; }
  scratch_loan(const scratch_loan&) = delete;
  scratch_loan& operator=(const scratch_loan&) = delete;
};

// Stems longer than this are not tried: no real file name needs one, and
// names built from them would only be longer.
constexpr size_t max_stem = 1023;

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

bool is_own_prereq(const file_node* file, const char* name) {
  for (const prereq* p = file->prereqs; p != nullptr; p = p->next) {
    const char* shown = p->name != nullptr ? p->name : p->file->name;
    if (std::strcmp(shown, name) == 0) return true;
  }
  return false;
}

enum class verdict { accepted, failed, ruled_out };

// Examines one name of the rule being tried; accepted names go to `found`.
verdict examine_name(const search_subject& subject, const candidate_name& entry, bool intermediates_allowed,
                     std::vector<prereq_found>* found) {
  const char* name = entry.name;
  const known_presence known = presence_known(name);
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
  if (!search_pattern_rules(temporary, false, subject.depth + 1, subject.level + 1)) {
    discard_temporary(temporary);
    mark_impossible(name);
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

// Tries one candidate; true when its rule applies, with `found` filled.
bool try_candidate(const search_subject& subject, rule_candidate* candidate, bool intermediates_allowed,
                   bool* scope_ready, search_scratch* scratch) {
  std::string* stem = &scratch->stem;
  std::vector<prereq_found>* found = &scratch->found;
  const char* stem_text = subject.name + candidate->stem_start;
  const int stem_shown = static_cast<int>(candidate->stem_chars);
  if (candidate->stem_chars > max_stem) {
    run::debug_trace(run::debug_implicit, subject.depth, "Stem too long: '%.*s'.\n", stem_shown, stem_text);
    return false;
  }
  run::debug_trace(run::debug_implicit, subject.depth, "Trying pattern rule with stem '%.*s'.\n", stem_shown,
                   stem_text);
  stem->assign(stem_text, candidate->stem_chars);
  pattern_rule* rule = candidate->rule;
  if (rule->prereqs == nullptr) return true;
  // Without intermediate files, a first prerequisite that cannot be found
  // fails the rule before any name is made.
  if (!intermediates_allowed && !tracing() && prereq_certainly_missing(subject, *candidate, rule->prereqs))
    return false;

  file_node* file = subject.file;
  const char* saved_stem = file->stem;
  file->stem = stem->c_str();  // $* names the stem while prerequisites are expanded
  rule->being_tried = true;
  std::vector<candidate_name>& names = scratch->names;
  names.clear();
  scratch->store.used = 0;
  rule_prereq_names(subject, rule, *candidate, *stem, scope_ready, &scratch->store, &names);
  verdict outcome = verdict::accepted;
  for (const candidate_name& entry : names) {
    outcome = examine_name(subject, entry, intermediates_allowed, found);
    if (outcome != verdict::accepted) break;
  }
  file->stem = saved_stem;
  rule->being_tried = false;
  if (outcome == verdict::ruled_out) candidate->rule = nullptr;
  if (outcome == verdict::accepted) return true;
  discard_found(found);
  return false;
}

}  // namespace

bool search_pattern_rules(file_node* file, bool archive, unsigned depth, unsigned level) {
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
  if (!tracing()) prepare_shortcuts(&subject);

  const scratch_loan loan;
  search_scratch* scratch = loan.scratch;
  std::vector<rule_candidate>& candidates = scratch->candidates;
  if (!collect_candidates(subject, &candidates)) return false;

  bool scope_ready = false;
  for (int pass = 0; pass < 2; ++pass) {
    const bool intermediates_allowed = pass == 1;
    for (rule_candidate& candidate : candidates) {
      if (candidate.rule == nullptr || (intermediates_allowed && candidate.rule->is_terminal)) continue;
      if (!try_candidate(subject, &candidate, intermediates_allowed, &scope_ready, scratch)) continue;
      apply_found_rule(subject, candidate, scratch->stem, scratch->found);
      return true;
    }
  }
  return false;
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
