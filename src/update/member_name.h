// Recognising archive-member names: "ARCHIVE(MEMBER)".
#pragma once

#include <cstring>

namespace update {

// Whether `name` has the form ARCHIVE(MEMBER) with a non-empty archive part.
inline bool is_member_name(const char* name) {
  size_t length = std::strlen(name);
  if (length < 3 || name[length - 1] != ')') return false;
  const char* open = std::strchr(name, '(');
  return open != nullptr && open != name;
}

}  // namespace update
