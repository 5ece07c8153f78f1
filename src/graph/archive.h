// Archive members: names of the form lib.a(m.o), the common archive format
// read and rewritten in place, member dates, touching and member wildcards.
// Nothing is kept between calls: every question walks the archive afresh.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace graph {

// What a walk tells about one member.
struct member_info {
  const char* name = nullptr;    // after the name rules; valid during the visit only
  const char* header = nullptr;  // the 60 header bytes as read; valid during the visit only
  bool truncated = false;        // the name came from the 16-byte field and may be cut
  int64_t header_offset = 0;
  int64_t data_offset = 0;  // header_offset + 60
  int64_t size = 0;
  int64_t date = 0;
  int64_t uid = 0;
  int64_t gid = 0;
  int64_t mode = 0;
};

// Called once per member in file order; 0 goes on, any other value ends the
// walk with that value.
using member_visitor = int64_t (*)(const member_info& member, void* argument);

// Whether `name` is ARCHIVE(MEMBER) with a non-empty archive and member; the
// form ARCHIVE((ENTRY)) ends the run as unsupported.
bool is_member_name(const char* name);
// The archive and member parts of a name that has the member form.
void split_member_name(const char* name, std::string* archive, std::string* member);
// Walks the archive: 0 when every member was visited, -1 when it cannot be
// opened, -2 when it is not a valid archive (bad magic, a header cut short,
// a size or name reference out of bounds, a failed read), else the first
// non-zero visitor result.
int64_t scan_archive(const char* archive, member_visitor visitor, void* argument);
// scan_archive on an archive already open (the descriptor stays open).
int64_t scan_open_archive(int fd, member_visitor visitor, void* argument);
// Whether the wanted member name (its text after the last '/') names the
// member read from the archive; truncated names compare 15 bytes.
bool member_name_matches(const char* wanted, const char* name, bool truncated);
// The member's date in seconds, or -1 when it cannot be had (a date of 0 or
// less counts as absent).
int64_t member_date(const char* name);
// Rewrites the member's date to the archive's new modification time:
// 0 done, 1 no such member, -1 the archive cannot be opened, -2 not a valid
// archive, -3 a system error (errno kept).
int ar_member_touch(const char* archive, const char* member);
// touch_member: ar_member_touch with its outcome reported; true when the
// member's date was rewritten.
bool touch_member(const char* name);
// Whether the pattern holds *, ? or [...], a backslash quoting the next character.
bool has_wildcard(const char* pattern);
// The interned names ARCHIVE(MEMBER) of the members matching the wildcard
// pattern, sorted; empty without a wildcard or a readable archive.
std::vector<const char*> archive_glob(const char* archive, const char* pattern);

}  // namespace graph
