// The file-name filter: one bit per (directory, end, characters) key in a
// fixed bit set.  Names are never taken out: the file table only grows, and
// a stale bit only costs a full look-up.
#include "graph/file_name_filter.h"

#include <cstring>

#include "platform/drive_letters.h"
#include "platform/paths.h"

namespace graph {

namespace {

// 2^18 bits: a few thousand directories with a few keys each leave it
// sparse enough that false "may" answers stay rare.
constexpr unsigned filter_bits = 18;
uint64_t filter[(1u << filter_bits) / 64];

uint32_t key_bit(uint32_t dir_hash, name_end end, uint32_t what, name_set among = name_set::all) {
  const uint32_t kind = static_cast<uint32_t>(end) | static_cast<uint32_t>(among);
  uint32_t key = dir_hash ^ ((kind << 16 | what) * 0x9e3779b1u);
  key ^= key >> 15;
  key *= 0x85ebca6bu;
  key ^= key >> 13;
  return key >> (32 - filter_bits);
}

uint32_t pair(unsigned char a, unsigned char b) { return static_cast<uint32_t>(a) << 8 | b; }

// Whether a bit was set since the filter was last cleared: a run starts with
// the filter as the program was loaded, all clear, and need not clear it.
bool filter_used = false;

void set_bit(uint32_t bit) {
  const uint64_t mask = uint64_t{1} << (bit % 64);
  if ((filter[bit / 64] & mask) != 0) return;
  filter[bit / 64] |= mask;
  filter_used = true;
  ++file_name_filter_changes;
}

// Length of the directory part of `name`, its final separator included.
size_t dir_part(const char* name, size_t length) {
  // From the end: only the file name's own characters are looked at.
  for (size_t i = length; i > 0; --i)
    if (platform::is_dir_separator(name[i - 1])) return i;
  if (platform::has_drive_letters() && length >= 2 && name[1] == ':') return 2;
  return 0;
}

}  // namespace

uint64_t file_name_filter_changes = 0;

uint32_t extend_dir_hash(uint32_t hash, const char* text, size_t length) {
  // FNV-1a, which can be carried on piece by piece.
  for (size_t i = 0; i < length; ++i) {
    hash ^= static_cast<unsigned char>(text[i]);
    hash *= 16777619u;
  }
  return hash;
}

void note_file_name(const char* name) {
  const size_t length = std::strlen(name);
  const size_t dir = dir_part(name, length);
  const uint32_t hash = extend_dir_hash(empty_dir_hash, name, dir);
  if (dir == length) return;  // names a directory: no component to ask about
  const auto at = [name](size_t i) { return static_cast<unsigned char>(name[i]); };
  for (const name_set among : {name_set::all, name_set::undotted}) {
    if (among == name_set::undotted && at(dir) == '.') break;
    set_bit(key_bit(hash, name_end::any, 0, among));
    set_bit(key_bit(hash, name_end::first, at(dir), among));
    set_bit(key_bit(hash, name_end::last, at(length - 1), among));
    if (length - dir >= 2) {
      set_bit(key_bit(hash, name_end::first_two, pair(at(dir), at(dir + 1)), among));
      set_bit(key_bit(hash, name_end::last_two, pair(at(length - 2), at(length - 1)), among));
    }
  }
}

void reset_file_name_filter() {
  if (filter_used) std::memset(filter, 0, sizeof filter);
  filter_used = false;
  ++file_name_filter_changes;
}

namespace {

bool bit_set(uint32_t bit) { return (filter[bit / 64] >> (bit % 64) & 1) != 0; }

}  // namespace

bool may_hold_name(uint32_t dir_hash, name_end end, unsigned char c, name_set among) {
  return bit_set(key_bit(dir_hash, end, c, among));
}

bool may_hold_pair(uint32_t dir_hash, name_end end, unsigned char a, unsigned char b, name_set among) {
  return bit_set(key_bit(dir_hash, end, pair(a, b), among));
}

bool may_hold_any(uint32_t dir_hash, name_set among) {
  return bit_set(key_bit(dir_hash, name_end::any, 0, among));
}

}  // namespace graph
