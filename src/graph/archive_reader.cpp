// Walking an archive: the magic, the 60-byte member headers, the long-name
// table and names stored after the header.  Every size and name reference
// read from the file is checked against the file and the table before use:
// a damaged archive is "not a valid archive", never a read outside a buffer.
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "graph/archive.h"
#include "platform/raw_file.h"

namespace graph {

namespace {

constexpr char archive_magic[] = "!<arch>\n";
constexpr size_t magic_length = 8;
constexpr size_t header_length = 60;

// A number read from one header field only (the fields touch each other):
// blanks skipped, an optional sign, then digits of the base.
int64_t field_number(const char* field, size_t width, int base) {
  size_t i = 0;
  while (i < width && field[i] == ' ') ++i;
  bool negative = false;
  if (i < width && (field[i] == '-' || field[i] == '+')) negative = field[i++] == '-';
  int64_t value = 0;
  for (; i < width && field[i] >= '0' && field[i] < '0' + base; ++i) {
    if (value < INT64_MAX / 16) value = value * base + (field[i] - '0');
  }
  return negative ? -value : value;
}

// A decimal number that ends the text, or -1 when the text is not one.
int64_t text_number(const char* text) {
  if (*text < '0' || *text > '9') return -1;
  int64_t value = 0;
  for (; *text >= '0' && *text <= '9'; ++text) {
    if (value > INT64_MAX / 16) return -1;
    value = value * 10 + (*text - '0');
  }
  return value;
}

struct walk {
  int fd = -1;
  int64_t file_size = 0;
  std::vector<char> long_names;  // the table, NUL-terminated strings and one final NUL
  std::string name_after_header;
};

// Reads `size` bytes at `offset` into `out` (plus a terminating NUL); false
// when the file holds fewer, so no buffer is sized from a damaged header.
bool read_block(walk* w, int64_t offset, int64_t size, std::vector<char>* out) {
  if (size < 0 || offset > w->file_size || size > w->file_size - offset) return false;
  out->assign(static_cast<size_t>(size) + 1, '\0');
  return platform::raw_read_at(w->fd, out->data(), static_cast<size_t>(size), offset) == size;
}

}  // namespace

int64_t scan_archive(const char* archive, member_visitor visitor, void* argument) {
  int fd = platform::raw_open(archive, false);
  if (fd < 0) return -1;
  int64_t result = scan_open_archive(fd, visitor, argument);
  platform::raw_close(fd);
  return result;
}

int64_t scan_open_archive(int fd, member_visitor visitor, void* argument) {
  walk w;
  w.fd = fd;
  int64_t mtime = 0;
  char header[header_length];
  if (platform::raw_status(w.fd, &w.file_size, &mtime) != 0) return -2;
  if (platform::raw_read_at(w.fd, header, magic_length, 0) != static_cast<int64_t>(magic_length) ||
      std::memcmp(header, archive_magic, magic_length) != 0) {
    return -2;
  }
  bool have_table = false;
  std::vector<char> block;
  for (int64_t offset = magic_length;;) {
    int64_t got = platform::raw_read_at(w.fd, header, header_length, offset);
    if (got == 0) return 0;
    if (got != static_cast<int64_t>(header_length)) return -2;

    char field[17];
    std::memcpy(field, header, 16);
    field[16] = '\0';
    size_t length = std::strlen(field);
    while (length > 0 && field[length - 1] == ' ') field[--length] = '\0';
    bool is_table = std::strcmp(field, "//") == 0 || std::strcmp(field, "ARFILENAMES/") == 0;
    if (length > 0 && field[length - 1] == '/') field[--length] = '\0';

    member_info member;
    member.header = header;
    member.header_offset = offset;
    member.data_offset = offset + static_cast<int64_t>(header_length);
    member.date = field_number(header + 16, 12, 10);
    member.uid = field_number(header + 28, 6, 10);
    member.gid = field_number(header + 34, 6, 10);
    member.mode = field_number(header + 40, 8, 8);
    member.size = field_number(header + 48, 10, 10);
    if (member.size < 0) return -2;
    member.name = field;
    member.truncated = true;

    if (!is_table && have_table && (field[0] == ' ' || field[0] == '/')) {
      int64_t at = text_number(field + 1);
      // The table ends in a NUL of its own, so any offset inside it gives a
      // terminated name.
      if (at < 0 || at >= static_cast<int64_t>(w.long_names.size()) - 1) return -2;
      member.name = w.long_names.data() + at;
      member.truncated = false;
    } else if (!is_table && std::strncmp(field, "#1/", 3) == 0) {
      int64_t count = text_number(field + 3);
      if (count < 0 || count > member.size) return -2;
      if (!read_block(&w, member.data_offset, count, &block)) return -2;
      w.name_after_header.assign(block.data());  // the name ends at the first NUL
      member.name = w.name_after_header.c_str();
      member.truncated = false;
    }

    if (int64_t result = visitor(member, argument); result != 0) return result;

    if (is_table) {
      if (!read_block(&w, member.data_offset, member.size, &w.long_names)) return -2;
      std::vector<char>& table = w.long_names;
      for (size_t i = 0; i + 1 < table.size(); ++i) {
        if (table[i] != '\n') continue;
        table[i] = '\0';
        if (i > 0 && table[i - 1] == '/') table[i - 1] = '\0';
      }
      have_table = true;
    }
    offset = member.data_offset + member.size;
    offset += offset & 1;
  }
}

bool member_name_matches(const char* wanted, const char* name, bool truncated) {
  if (const char* slash = std::strrchr(wanted, '/')) wanted = slash + 1;
  return truncated ? std::strncmp(wanted, name, 15) == 0 : std::strcmp(wanted, name) == 0;
}

}  // namespace graph
