// Shortcuts implicit search takes where their answer is certain: the target
// patterns that can match a name, found by the name's last character, and
// prerequisite patterns that cannot give an accepted name in a directory.
// Neither changes what a search finds; with implicit debugging on, the
// search goes without them so that every step it traces is taken.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace graph {

struct pattern_rule;
struct prereq;
struct rule_candidate;
struct search_subject;

// One target pattern of one rule.
struct indexed_pattern {
  pattern_rule* rule = nullptr;
  unsigned index = 0;
  bool has_directory = false;  // the pattern names a directory: matched against the whole name
  uint32_t order = 0;          // the pattern's place among all, in list order
};

// Every target pattern of every listed rule that can match a name whose last
// character is `last` (patterns ending in "%" match any), in list order.
// Valid until the list of rules changes.
const std::vector<indexed_pattern>& patterns_ending_with(unsigned char last);

// The patterns of patterns_ending_with for the name's last character, or,
// when they are many, those of them whose text after the "%" ends the name
// (in `buffer`): in list order, a set holding every pattern that can match
// the name.  Valid until the list of rules changes or `buffer` is reused.
const std::vector<indexed_pattern>& patterns_that_may_match(const char* name, size_t length,
                                                            std::vector<indexed_pattern>* buffer);

// What decides which patterns of a last character's bucket match a name: a
// name at least `longest_pattern` characters long after its directory part
// is matched by a pattern exactly when it begins with the pattern's text
// before the "%" and ends with its text after it, so two such names of one
// directory that begin with the same of the `heads` and end with the same of
// the `tails` are matched by the same patterns.  Not `usable` when a pattern
// has a directory of its own or the bucket is big.  The texts are the
// rules' own, valid until the list of rules changes.
struct bucket_reach {
  bool usable = false;
  size_t longest_pattern = 0;
  std::vector<std::string_view> heads;  // each distinct text before a "%"
  std::vector<std::string_view> tails;  // each distinct text after one
};
const bucket_reach& reach_of_bucket(unsigned char last);

// Fills the subject's fields the shortcuts read; once per search.
void prepare_shortcuts(search_subject* subject);

// True when the prerequisite pattern `p`, for the candidate's stem, gives a
// name that a search without intermediate files would certainly not accept:
// not listed in its directory, not in the file table, nowhere on a search
// path and not among the file's own prerequisites.  False when unsure.
// The subject must have been prepared.  *for_any_stem tells whether a true
// answer holds for every stem of the same directory: judged from the
// directory's listing and from the pattern's own text alone (the caller
// still sees to the stem's first character and its plainness).
bool prereq_certainly_missing(const search_subject& subject, const rule_candidate& candidate, const prereq* p,
                              bool* for_any_stem);

// True when the prerequisite pattern `pattern`, put after the directory text
// `dir` (`dir_length` characters, its final separator included), gives for
// every plain stem a name prereq_certainly_missing rules out for any stem;
// false when unsure.  A failure found in one directory is judged this way
// for another.
bool pattern_missing_for_any_stem(const char* dir, size_t dir_length, const char* pattern);

// True when the target pattern `pattern` has a directory part of its own.
bool pattern_has_directory(const char* pattern);
// True when some target pattern of a listed rule has one: which rules match
// a name may then depend on its directory.
bool some_target_pattern_has_directory();

// Forgets what the shortcuts learned (tests start afresh).
void reset_implicit_shortcuts();

}  // namespace graph
