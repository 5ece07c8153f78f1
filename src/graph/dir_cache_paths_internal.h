// Splitting a path into the directory the cache lists and the file name
// looked up in that listing.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace graph {

// "a/b/c" gives the directory "a/b" and the file "c"; "c" the directory ".";
// "/c" the directory "/"; with drive letters "C:/c" gives "C:/" and "C:c"
// gives "C:".  The directory text lives in one buffer shared by all splits,
// so only one split may be in use at a time (no allocation per look-up).
struct split_path {
  explicit split_path(const char* path);
  const char* dir() const { return dir_text; }
  const char* file = nullptr;  // points into the path given

 private:
  const char* dir_text = nullptr;
};

// The length of the directory text `dir` (of `length` characters) without
// its final separators, as listings name their directory: "sub", "sub/" and
// "sub//" are one directory; a root keeps its separator.
size_t without_final_separators(const char* dir, size_t length);

// The directory whose listing would hold `path`, named as a listing names
// it: split_path's directory without its final separators.  Points into
// `path`, or at static text for ".".
std::string_view listing_dir_of(const char* path);

}  // namespace graph
