// The file-name filter: one bit per (directory, end, character) key in a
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

uint32_t key_bit(uint32_t dir_hash, name_end end, unsigned char c) {
  uint32_t key = dir_hash ^ ((static_cast<uint32_t>(end) << 8 | c) * 0x9e3779b1u);
  key ^= key >> 15;
  key *= 0x85ebca6bu;
  key ^= key >> 13;
  return key >> (32 - filter_bits);
}

void set_bit(uint32_t bit) { filter[bit / 64] |= uint64_t{1} << (bit % 64); }

// Length of the directory part of `name`, its final separator included.
size_t dir_part(const char* name, size_t length) {
  size_t dir = 0;
  for (size_t i = 0; i < length; ++i)
    if (platform::is_dir_separator(name[i])) dir = i + 1;
  if (dir == 0 && platform::has_drive_letters() && length >= 2 && name[1] == ':') dir = 2;
  return dir;
}

}  // namespace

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
  set_bit(key_bit(hash, name_end::first, static_cast<unsigned char>(name[dir])));
  set_bit(key_bit(hash, name_end::last, static_cast<unsigned char>(name[length - 1])));
}

void reset_file_name_filter() { std::memset(filter, 0, sizeof filter); }

bool may_hold_name(uint32_t dir_hash, name_end end, unsigned char c) {
  const uint32_t bit = key_bit(dir_hash, end, c);
  return (filter[bit / 64] >> (bit % 64) & 1) != 0;
}

}  // namespace graph
