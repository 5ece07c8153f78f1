// The shortcuts of implicit search.  A source or header that exists and that
// no rule names is asked about by every build, and every rule that could make
// it tries a name that is not there (x.y, x.l, RCS/x,v, ...).  Those names
// are judged here from what is known per directory, without building them:
// whether the directory's listing holds any name of the pattern's form and
// whether the file table may hold one.
#include "graph/implicit_shortcuts.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "core/hash_table.h"
#include "graph/dir_cache.h"
#include "graph/dir_cache_paths_internal.h"
#include "graph/file_name_filter.h"
#include "graph/file_table.h"
#include "graph/implicit_failures_internal.h"
#include "graph/implicit_search_parts_internal.h"
#include "graph/pattern_rules.h"
#include "platform/drive_letters.h"
#include "platform/paths.h"
#include "graph/search_paths.h"

namespace graph {

namespace {

// --- target patterns by last character ---

// A bucket holding more patterns than this is also indexed by the patterns'
// whole text after the "%", so that a name meets only the few that end it.
constexpr size_t big_bucket = 64;

struct pattern_bucket {
  bool built = false;
  std::vector<indexed_pattern> patterns;  // in list order
  // In a big bucket: its patterns by their text after the "%" (texts owned
  // by the rules, which stay until the list changes), and the lengths of
  // those texts, ascending.
  std::unordered_map<std::string_view, std::vector<indexed_pattern>> by_tail;
  std::vector<size_t> tail_lengths;
  bucket_reach reach;
};

// Made on first use: most runs ask about the names of a few last characters,
// and 256 buckets made at start-up would cost their pages every run.
std::unique_ptr<pattern_bucket> buckets[256];
uint64_t index_edits = 0;

void build_bucket(unsigned char last) {
  pattern_bucket& bucket = *buckets[last];
  bucket.patterns.clear();
  bucket.by_tail.clear();
  bucket.tail_lengths.clear();
  uint32_t order = 0;
  for (pattern_rule* rule = pattern_rules; rule != nullptr; rule = rule->next) {
    for (unsigned i = 0; i < rule->pattern_count; ++i, ++order) {
      const char* pattern = rule->target_patterns[i];
      const unsigned char end = static_cast<unsigned char>(pattern[rule->pattern_lengths[i] - 1]);
      if (end == '%' || end == last)
        bucket.patterns.push_back({rule, i, pattern_has_directory(pattern), order});
    }
  }
  bucket.reach = bucket_reach{};
  // A big bucket's names are never sorted into classes: its texts are not
  // gathered either, which would take a pass over the bucket per pattern.
  bucket.reach.usable = bucket.patterns.size() <= big_bucket;
  for (const indexed_pattern& entry : bucket.patterns) {
    if (!bucket.reach.usable) break;
    const pattern_rule* rule = entry.rule;
    const size_t head =
        static_cast<size_t>(rule->after_percent[entry.index] - 1 - rule->target_patterns[entry.index]);
    const size_t length = rule->pattern_lengths[entry.index];
    if (entry.has_directory) bucket.reach.usable = false;
    bucket.reach.longest_pattern = std::max(bucket.reach.longest_pattern, length);
    const std::string_view head_text(rule->target_patterns[entry.index], head);
    const std::string_view tail_text(rule->after_percent[entry.index], length - head - 1);
    std::vector<std::string_view>& heads = bucket.reach.heads;
    std::vector<std::string_view>& tails = bucket.reach.tails;
    if (std::find(heads.begin(), heads.end(), head_text) == heads.end()) heads.push_back(head_text);
    if (std::find(tails.begin(), tails.end(), tail_text) == tails.end()) tails.push_back(tail_text);
  }
  if (bucket.patterns.size() > big_bucket) {
    for (const indexed_pattern& entry : bucket.patterns) {
      const std::string_view tail(entry.rule->after_percent[entry.index]);
      bucket.by_tail[tail].push_back(entry);
      bucket.tail_lengths.push_back(tail.size());
    }
    std::sort(bucket.tail_lengths.begin(), bucket.tail_lengths.end());
    bucket.tail_lengths.erase(std::unique(bucket.tail_lengths.begin(), bucket.tail_lengths.end()),
                              bucket.tail_lengths.end());
  }
  bucket.built = true;
}

pattern_bucket& bucket_of(unsigned char last) {
  if (index_edits != pattern_rule_edits) {
    for (const std::unique_ptr<pattern_bucket>& bucket : buckets)
      if (bucket != nullptr) bucket->built = false;
    index_edits = pattern_rule_edits;
  }
  if (buckets[last] == nullptr) buckets[last] = std::make_unique<pattern_bucket>();
  pattern_bucket& bucket = *buckets[last];
  if (!bucket.built) build_bucket(last);
  return bucket;
}

// --- directories of prerequisite patterns ---

// The listing where the names of one prerequisite pattern land for subjects
// in one directory.
struct pattern_place {
  std::string subject_dir;  // the subject's directory part (the key, with `pattern`)
  const char* pattern = nullptr;
  bool usable = false;         // one "%", no text the name-list parser would rewrite
  size_t pattern_dir = 0;      // length of the pattern's own directory part
  const char* head = nullptr;  // the pattern's text after its directory, before the "%"
  size_t head_length = 0;
  const char* tail = nullptr;  // after the "%"
  size_t tail_length = 0;
  uint32_t dir_hash = 0;           // of the directory the names land in
  bool looked_up = false;          // `listing` is set
  dir_listing* listing = nullptr;  // null: the directory cannot be listed
  // Whether the listing holds a name of the pattern's form, as found in the
  // listing's generation `scanned` (0: not yet); a new reading asks anew.
  uint64_t scanned = 0;
  bool listed_shape = false;
};

// Open addressing over (directory text, pattern); grows at half full.
std::vector<pattern_place*> places;
size_t places_used = 0;
std::string dir_name;  // scratch for the directory asked about

size_t place_slot(const std::vector<pattern_place*>& table, uint32_t dir_hash, const char* pattern) {
  uint64_t key = dir_hash * 0x9e3779b97f4a7c15ULL ^ reinterpret_cast<uintptr_t>(pattern);
  key ^= key >> 29;
  key *= 0xbf58476d1ce4e5b9ULL;
  key ^= key >> 32;
  return static_cast<size_t>(key) & (table.size() - 1);
}

void grow_places() {
  std::vector<pattern_place*> bigger(places.empty() ? 256 : places.size() * 2, nullptr);
  for (pattern_place* place : places) {
    if (place == nullptr) continue;
    const uint32_t hash = extend_dir_hash(empty_dir_hash, place->subject_dir.data(), place->subject_dir.size());
    size_t slot = place_slot(bigger, hash, place->pattern);
    while (bigger[slot] != nullptr) slot = (slot + 1) & (bigger.size() - 1);
    bigger[slot] = place;
  }
  places.swap(bigger);
}

bool is_plain_text(const char* text, size_t length);

// What a place knows of its pattern alone.
void describe_pattern(pattern_place* place, uint32_t subject_hash) {
  const char* pattern = place->pattern;
  const char* percent = std::strchr(pattern, '%');
  if (percent == nullptr) return;
  for (const char* c = pattern; c < percent; ++c)
    if (platform::is_dir_separator(*c)) place->pattern_dir = static_cast<size_t>(c - pattern) + 1;
  place->head = pattern + place->pattern_dir;
  place->head_length = static_cast<size_t>(percent - place->head);
  place->tail = percent + 1;
  place->tail_length = std::strlen(place->tail);
  place->dir_hash = extend_dir_hash(subject_hash, pattern, place->pattern_dir);
  place->usable = is_plain_text(place->head, place->head_length) &&
                  is_plain_text(place->tail, place->tail_length);
}

// The listing of the place's directory, looked up the first time as a
// look-up of a name in it would.
dir_listing* place_listing(pattern_place* place) {
  if (place->looked_up) return place->listing;
  dir_name.assign(place->subject_dir);
  dir_name.append(place->pattern, place->pattern_dir);
  dir_name += 'x';
  const split_path parts(dir_name.c_str());
  dir_listing* listing = find_dir(parts.dir())->contents;
  if (listing != nullptr && listing->listed_names.slots != nullptr) place->listing = listing;
  place->looked_up = true;
  return place->listing;
}

// The place of `pattern` for subjects in the directory `dir` (`length`
// characters, hashed `hash`).
pattern_place* find_place(const char* dir, size_t length, uint32_t hash, const char* pattern) {
  if ((places_used + 1) * 2 > places.size()) grow_places();
  size_t slot = place_slot(places, hash, pattern);
  for (; places[slot] != nullptr; slot = (slot + 1) & (places.size() - 1)) {
    pattern_place* place = places[slot];
    if (place->pattern == pattern && place->subject_dir.size() == length &&
        std::memcmp(place->subject_dir.data(), dir, length) == 0)
      return place;
  }
  pattern_place* place = new pattern_place();
  place->subject_dir.assign(dir, length);
  place->pattern = pattern;
  describe_pattern(place, hash);
  places[slot] = place;
  ++places_used;
  return place;
}

// --- listings ---

struct shape_scan {
  const char* head;
  size_t head_length;
  const char* tail;
  size_t tail_length;
  bool matched;
};

void scan_name(void* item, void* state) {
  const listed_file* file = static_cast<const listed_file*>(item);
  shape_scan* scan = static_cast<shape_scan*>(state);
  if (scan->matched || file->impossible || file->length < scan->head_length + scan->tail_length) return;
  if (std::memcmp(file->name, scan->head, scan->head_length) != 0) return;
  scan->matched = std::memcmp(file->name + file->length - scan->tail_length, scan->tail, scan->tail_length) ==
                  0;
}

// True when the listing may hold a name with `head` before the stem and
// `tail` after it.  What a listing holds is worked out once per reading of
// its directory, for each place.
bool listing_may_hold(pattern_place* place) {
  dir_listing* listing = place_listing(place);
  if (listing == nullptr) return false;
  settle_listing(listing);
  if (place->scanned == listing->generation) return place->listed_shape;
  shape_scan scan{place->head, place->head_length, place->tail, place->tail_length, false};
  if (listing_may_have_ends(listing, place->head, place->head_length, place->tail, place->tail_length))
    core::ht_visit_with(&listing->listed_names, scan_name, &scan);
  place->scanned = listing->generation;
  place->listed_shape = scan.matched;
  return scan.matched;
}

// Characters that make the name-list parser split, strip or expand a name,
// or that make a name special (archive members, wildcards), and directory
// separators (a stem or tail with a directory is left to the full search).
bool is_plain_text(const char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) {
    switch (text[i]) {
      case ' ':
      case '\t':
      case '\n':
      case '\r':
      case '\v':
      case '\f':
      case '\\':
      case '(':
      case ')':
      case '?':
      case '*':
      case '[':
      case '%':
      case '/':
      case ':':
        return false;
      default:
        break;
    }
  }
  return true;
}

// True when one of the subject's own prerequisites is named the subject's
// directory part + the pattern up to its "%" + the stem + the tail.
bool names_own_prereq(const search_subject& subject, size_t dir_length, const pattern_place& place,
                      const char* stem, size_t stem_length) {
  const size_t before = place.pattern_dir + place.head_length;
  const size_t length = dir_length + before + stem_length + place.tail_length;
  for (const prereq* own = subject.file->prereqs; own != nullptr; own = own->next) {
    const char* name = own->name != nullptr ? own->name : own->file->name;
    if (std::strlen(name) != length) continue;
    if (std::memcmp(name, subject.name, dir_length) == 0 &&
        std::memcmp(name + dir_length, place.pattern, before) == 0 &&
        std::memcmp(name + dir_length + before, stem, stem_length) == 0 &&
        std::memcmp(name + dir_length + before + stem_length, place.tail, place.tail_length) == 0)
      return true;
  }
  return false;
}

// The file table is ruled out for any stem when the pattern's own text at
// either end, or the directory as a whole, holds no name there (among the
// names of `among`); otherwise only the name's end characters, stem
// included, can tell.
bool rules_out_by_pattern(const pattern_place& place, name_set among) {
  const uint32_t dir = place.dir_hash;
  const auto byte = [](char c) { return static_cast<unsigned char>(c); };
  const char* head = place.head;
  const size_t head_length = place.head_length;
  const char* tail = place.tail;
  const size_t tail_length = place.tail_length;
  return !may_hold_any(dir, among) ||
         (head_length > 0 && !may_hold_name(dir, name_end::first, byte(head[0]), among)) ||
         (head_length > 1 && !may_hold_pair(dir, name_end::first_two, byte(head[0]), byte(head[1]), among)) ||
         (tail_length > 0 && !may_hold_name(dir, name_end::last, byte(tail[tail_length - 1]), among)) ||
         (tail_length > 1 && !may_hold_pair(dir, name_end::last_two, byte(tail[tail_length - 2]),
                                            byte(tail[tail_length - 1]), among));
}

uint64_t directory_check_edits = 0;
bool directory_in_targets = false;

}  // namespace

bool pattern_missing_for_any_stem(const char* dir, size_t dir_length, const char* pattern) {
  if (graph::search_paths_defined()) return false;
  const uint32_t hash = dir_length > 0 ? extend_dir_hash(empty_dir_hash, dir, dir_length) : empty_dir_hash;
  pattern_place* place = find_place(dir, dir_length, hash, pattern);
  if (!place->usable) return false;
  // The first character of the name as prereq_certainly_missing sees it; a
  // plain stem begins with neither "." nor "~".
  const char leading = dir_length > 0           ? dir[0]
                       : place->pattern_dir > 0 ? pattern[0]
                       : place->head_length > 0 ? place->head[0]
                                                : 'x';
  if (leading == '.' || leading == '~') return false;
  const bool dotted = place->head_length > 0 && place->head[0] == '.';
  if (!rules_out_by_pattern(*place, dotted ? name_set::all : name_set::undotted)) return false;
  return !listing_may_hold(place);
}

bool some_target_pattern_has_directory() {
  if (directory_check_edits != pattern_rule_edits) {
    directory_in_targets = false;
    for (const pattern_rule* rule = pattern_rules; rule != nullptr && !directory_in_targets; rule = rule->next)
      for (unsigned i = 0; i < rule->pattern_count; ++i)
        if (pattern_has_directory(rule->target_patterns[i])) directory_in_targets = true;
    directory_check_edits = pattern_rule_edits;
  }
  return directory_in_targets;
}

bool pattern_has_directory(const char* pattern) {
  for (const char* c = pattern; *c != '\0'; ++c)
    if (platform::is_dir_separator(*c)) return true;
  return platform::has_drive_letters() && pattern[0] != '\0' && pattern[1] == ':';
}

const std::vector<indexed_pattern>& patterns_ending_with(unsigned char last) {
  return bucket_of(last).patterns;
}

const std::vector<indexed_pattern>& patterns_that_may_match(const char* name, size_t length,
                                                            std::vector<indexed_pattern>* buffer) {
  const pattern_bucket& bucket = bucket_of(length > 0 ? static_cast<unsigned char>(name[length - 1]) : 0);
  if (bucket.tail_lengths.empty()) return bucket.patterns;
  buffer->clear();
  for (const size_t tail_length : bucket.tail_lengths) {
    if (tail_length > length) break;
    const auto found = bucket.by_tail.find(std::string_view(name + length - tail_length, tail_length));
    if (found != bucket.by_tail.end())
      buffer->insert(buffer->end(), found->second.begin(), found->second.end());
  }
  std::sort(buffer->begin(), buffer->end(),
            [](const indexed_pattern& a, const indexed_pattern& b) { return a.order < b.order; });
  return *buffer;
}

const bucket_reach& reach_of_bucket(unsigned char last) { return bucket_of(last).reach; }

void prepare_shortcuts(search_subject* subject) {
  subject->dir_hash = extend_dir_hash(empty_dir_hash, subject->name, subject->dir_length);
  subject->plain_rest =
      is_plain_text(subject->name + subject->dir_length, subject->length - subject->dir_length);
}

bool prereq_certainly_missing(const search_subject& subject, const rule_candidate& candidate, const prereq* p,
                              bool* for_any_stem) {
  *for_any_stem = false;
  if (p->needs_second_expansion || graph::search_paths_defined()) return false;
  // The directory part goes in front only when the match split it off; a
  // stem matched with its directory is left to the full search.
  if (!candidate.dir_prefixed && subject.dir_length > 0) return false;
  const size_t dir_length = candidate.dir_prefixed ? subject.dir_length : 0;
  // The stem lies in the part after the directory.
  if (!subject.plain_rest) return false;
  const char* stem = subject.name + candidate.stem_start;
  const size_t stem_length = candidate.stem_chars;
  const uint32_t subject_hash = dir_length > 0 ? subject.dir_hash : empty_dir_hash;
  pattern_place* place = find_place(subject.name, dir_length, subject_hash, p->name);
  if (!place->usable) return false;
  const char* head = place->head;
  const size_t head_length = place->head_length;
  const char* tail = place->tail;
  const size_t tail_length = place->tail_length;
  const size_t length = head_length + stem_length + tail_length;
  if (length == 0) return false;
  // "./x" and "~/x" are rewritten before look-up: leave them to the full search.
  const char leading = dir_length > 0           ? subject.name[0]
                       : place->pattern_dir > 0 ? p->name[0]
                       : head_length > 0        ? head[0]
                       : stem_length > 0        ? stem[0]
                                                : tail[0];
  if (leading == '.' || leading == '~') return false;

  // The name is head + stem + tail in the directory of the subject joined
  // with the pattern's own directory part.
  const auto piece_char = [&](size_t at) {
    if (at < head_length) return head[at];
    at -= head_length;
    return at < stem_length ? stem[at] : tail[at - stem_length];
  };
  // A name not beginning with "." is asked about among the names that do
  // not either: the suffix list and suffix rules (".o", ".c.o") leave none.
  const char component_first = head_length > 0 ? head[0] : stem_length > 0 ? stem[0] : tail[0];
  const name_set among = component_first == '.' ? name_set::all : name_set::undotted;
  const bool ruled_out_by_pattern = rules_out_by_pattern(*place, among);
  const uint32_t dir = place->dir_hash;
  const auto byte = [](char c) { return static_cast<unsigned char>(c); };
  if (!ruled_out_by_pattern && may_hold_name(dir, name_end::first, byte(piece_char(0)), among) &&
      may_hold_name(dir, name_end::last, byte(piece_char(length - 1)), among))
    return false;
  if (subject.file->prereqs != nullptr && names_own_prereq(subject, dir_length, *place, stem, stem_length))
    return false;
  if (listing_may_hold(place)) return false;
  *for_any_stem = ruled_out_by_pattern;
  return true;
}

void reset_implicit_shortcuts() {
  for (const std::unique_ptr<pattern_bucket>& bucket : buckets)
    if (bucket != nullptr) bucket->built = false;
  for (pattern_place* place : places) delete place;
  places.clear();
  places_used = 0;
  reset_remembered_failures();
}

}  // namespace graph
