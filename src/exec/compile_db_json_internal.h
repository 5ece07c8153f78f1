// The compilation database as text: entries written as JSON, and new entries
// merged into the text that earlier runs (or other processes) left.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace exec {

// One compile command: where it ran, its argument vector, its source and
// (when -o named one) its output.
struct compile_entry {
  std::string directory;
  std::vector<std::string> arguments;
  std::string file;
  std::string output;
  bool has_output = false;
};

// Appends `text` as a JSON string literal (quotes, backslashes and control
// characters escaped, bytes that are not UTF-8 as U+FFFD, the rest as it is).
void append_json_string(std::string* out, std::string_view text);
// Appends the entry as a JSON object, indented for its place in the array.
void append_entry_json(std::string* out, const compile_entry& entry);
// The database text holding the entries of `existing` (a JSON array of
// objects; empty or blank text counts as none) and `fresh`: an entry replaces
// an earlier one of the same compilation where that stood, the others are
// appended in order.  Entries of `existing` are copied byte for byte.  False
// when `existing` is not such an array (*out is then left as it was).
bool merge_database(std::string_view existing, const std::vector<compile_entry>& fresh, std::string* out);

}  // namespace exec
