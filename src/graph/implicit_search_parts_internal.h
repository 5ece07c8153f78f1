// What the steps of one implicit rule search share: the candidate rules, the
// prerequisite names accepted for the rule being tried, and the debug lines.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace graph {

struct file_node;
struct pattern_rule;

// One target pattern of a rule that matched the name searched.
struct rule_candidate {
  pattern_rule* rule = nullptr;  // null once ruled out
  unsigned target_index = 0;
  size_t stem_length = 0;     // with the directory part when dir_prefixed (sort key)
  size_t stem_start = 0;      // where the stem begins in the name searched
  size_t stem_chars = 0;      // the stem's own length
  bool dir_prefixed = false;  // the directory part was split off before matching
  // Set by the first pass: the first prerequisite is certainly missing, and
  // would be for any stem of the directory.
  bool missing_for_any_stem = false;
};

// One prerequisite name accepted for the rule being tried.
struct prereq_found {
  const char* name = nullptr;               // interned
  const char* matched_pattern = nullptr;    // for an intermediate: the target pattern that made it
  file_node* intermediate_entry = nullptr;  // for an intermediate: the temporary its search filled
  bool order_only = false;
};

// The name searched and the part of it a candidate matched.
struct search_subject {
  file_node* file = nullptr;
  const char* name = nullptr;  // the file's name, or its "(member)" part
  size_t length = 0;
  size_t dir_length = 0;  // length of the directory part (0: none)
  unsigned depth = 0;
  unsigned level = 0;
  // For the shortcuts (set by prepare_shortcuts): the hash of the directory
  // part, and whether the rest holds only characters a name keeps as written.
  uint32_t dir_hash = 0;
  bool plain_rest = false;
  // For an intermediate name made from a prerequisite pattern: how many of
  // the characters after the directory part are the pattern's own text before
  // the stem, and how many at the end after it.
  size_t pattern_head = 0;
  size_t pattern_tail = 0;
};

// Names made for the rule being tried and not (yet) interned: most are looked
// up once and dropped, and interning them all would only swell the string
// cache.  The texts outlive the try so that their buffers serve the next one;
// a deque never moves its elements, so a text stays put while it grows.
struct name_store {
  std::deque<std::string> texts;
  size_t used = 0;  // texts handed out since the last reset
};

// A text of `store` for one more name, emptied; it stays valid until the
// store is reset.
inline std::string& store_text(name_store* store) {
  if (store->used == store->texts.size()) store->texts.emplace_back();
  std::string& text = store->texts[store->used++];
  text.clear();
  return text;
}

// A prerequisite name produced from a rule, before it is examined.
struct candidate_name {
  const char* name = nullptr;  // interned, or held by the search's name_store
  bool order_only = false;
  bool literal = false;  // the very text of the rule's prerequisite
};

// Turns the prerequisites of `rule` into names for the stem `stem`; plain
// names are kept in `store`, not interned.  `scope_ready` tells whether the
// file's variables were set up by an earlier rule of this search (second
// expansion sets them up once).
void rule_prereq_names(const search_subject& subject, const pattern_rule* rule, const rule_candidate& candidate,
                       const std::string& stem, bool* scope_ready, name_store* store,
                       std::vector<candidate_name>* names);

// Applies the candidate's rule to the subject's file with the accepted names.
void apply_found_rule(const search_subject& subject, const rule_candidate& candidate, const std::string& stem,
                      const std::vector<prereq_found>& found);

// Frees a temporary entry made for an intermediate file that is not used.
void discard_temporary(file_node* temporary);

}  // namespace graph
