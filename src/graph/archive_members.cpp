// Member names, member dates and touching a member in place.
#include <cerrno>
#include <cinttypes>
#include <cstdio>
#include <cstring>

#include "core/string_cache.h"
#include "graph/archive.h"
#include "graph/dir_cache.h"
#include "graph/file_table.h"
#include "platform/raw_file.h"
#include "run/messages.h"
#include "update/lookup_mtime.h"

namespace graph {

namespace {

constexpr int64_t header_length = 60;
constexpr int64_t date_offset = 16;
constexpr size_t date_width = 12;

struct wanted_member {
  const char* name;
  char header[header_length];  // the member's header as the walk read it
};

int64_t date_reader(const member_info& member, void* argument) {
  return member_name_matches(static_cast<const char*>(argument), member.name, member.truncated) ? member.date
                                                                                                : 0;
}

int64_t position_finder(const member_info& member, void* argument) {
  auto* wanted = static_cast<wanted_member*>(argument);
  if (!member_name_matches(wanted->name, member.name, member.truncated)) return 0;
  std::memcpy(wanted->header, member.header, header_length);
  return member.header_offset;
}

// The archive is given a time of its own in the file table before a member's
// date is read or written, as any file the run looks at.
void note_archive(const std::string& archive, bool add_always) {
  file_node* entry = file_find(archive.c_str());
  if (entry == nullptr && (add_always || file_present(archive.c_str()))) {
    entry = file_add(core::intern_string(archive.c_str()));
  }
  if (entry != nullptr) update::lookup_mtime(entry, false);
}

}  // namespace

bool is_member_name(const char* name) {
  const char* open = std::strchr(name, '(');
  if (open == nullptr || open == name) return false;
  size_t length = std::strlen(name);
  const char* close = name + length - 1;
  if (*close != ')' || close - open < 2) return false;
  if (open[1] == '(' && close[-1] == ')') {
    run::msg_fatal(nullptr, "attempt to use unsupported feature: '%s'", name);
  }
  return true;
}

void split_member_name(const char* name, std::string* archive, std::string* member) {
  const char* open = std::strchr(name, '(');
  archive->assign(name, static_cast<size_t>(open - name));
  member->assign(open + 1, std::strlen(open + 1) - 1);
}

int64_t member_date(const char* name) {
  std::string archive, member;
  split_member_name(name, &archive, &member);
  note_archive(archive, false);
  int64_t date = scan_archive(archive.c_str(), date_reader, const_cast<char*>(member.c_str()));
  return date > 0 ? date : -1;
}

int ar_member_touch(const char* archive, const char* member) {
  // The archive is opened once, for reading and writing, so that the header
  // rewritten is the one the walk found.
  int fd = platform::raw_open(archive, true);
  if (fd < 0) return errno == ENOENT || errno == ENOTDIR ? -1 : -3;
  auto fail = [fd](int error) {
    errno = error;
    platform::raw_close(fd);
    return -3;
  };
  wanted_member wanted{member, {}};
  int64_t position = scan_open_archive(fd, position_finder, &wanted);
  if (position <= 0) {
    platform::raw_close(fd);
    return position == 0 ? 1 : static_cast<int>(position);
  }
  // The header must still be the one the walk read there.
  char header[header_length];
  if (platform::raw_read_at(fd, header, header_length, position) != header_length ||
      std::memcmp(header, wanted.header, header_length) != 0) {
    return fail(EIO);
  }
  // Writing the date field back unchanged gives the archive a new time, which
  // then becomes the member's date.
  char* date = header + date_offset;
  int64_t put = platform::raw_write_at(fd, date, date_width, position + date_offset);
  if (put != static_cast<int64_t>(date_width)) return fail(put < 0 ? errno : ENOSPC);
  int64_t size = 0, mtime = 0;
  if (platform::raw_status(fd, &size, &mtime) != 0) return fail(errno);
  char text[32];
  std::snprintf(text, sizeof text, "%-12" PRId32, static_cast<int32_t>(mtime));
  std::memcpy(date, text, date_width);
  put = platform::raw_write_at(fd, date, date_width, position + date_offset);
  if (put != static_cast<int64_t>(date_width)) return fail(put < 0 ? errno : ENOSPC);
  platform::raw_close(fd);
  return 0;
}

bool touch_member(const char* name) {
  std::string archive, member;
  split_member_name(name, &archive, &member);
  note_archive(archive, true);
  int result = ar_member_touch(archive.c_str(), member.c_str());
  switch (result) {
    case 0:
      return true;
    case 1:
      run::msg_error(nullptr, "touch: Member '%s' does not exist in '%s'", member.c_str(), archive.c_str());
      break;
    case -1:
      run::msg_error(nullptr, "touch: Archive '%s' does not exist", archive.c_str());
      break;
    case -2:
      run::msg_error(nullptr, "touch: '%s' is not a valid archive", archive.c_str());
      break;
    case -3:
      run::msg_perror("touch: ", archive.c_str());
      break;
    default:
      run::msg_error(nullptr, "touch: Bad return code from ar_member_touch on '%s'", name);
      break;
  }
  return false;
}

}  // namespace graph
