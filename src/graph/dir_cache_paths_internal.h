// Splitting a path into the directory the cache lists and the file name
// looked up in that listing.
#pragma once

#include <string>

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

}  // namespace graph
