// wildcard, abspath and realpath.  Names of any length are handled: paths
// are built in growing strings, never in fixed buffers.
#include "vars/functions_internal.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "core/text.h"
#include "platform/drive_letters.h"
#include "platform/paths.h"
#include "platform/real_path.h"
#include "graph/name_list.h"
#include "run/run_state.h"
#include "vars/expand.h"

namespace vars {

namespace {

bool is_separator(char c) { return platform::is_dir_separator(c); }

// 2 when the text starts with a drive such as "C:", else 0.
size_t drive_length(const char* text, size_t length) {
  return platform::has_drive_letters() && length >= 2 && text[1] == ':' ? 2 : 0;
}

// Puts the start of the absolute name of `word` into *path: a drive root, a
// network root ("//") or the working directory (whole, or its root alone for
// a word that starts at a separator).  Sets *root to the length of the part
// that .. never removes and *rest to what remains of the word.  False when
// the working directory is needed and unknown.
bool absolute_start(const char* word, size_t length, std::string* path, size_t* root, const char** rest) {
  *rest = word;
  if (drive_length(word, length) != 0) {
    path->assign(word, 2);
    if (length > 2 && is_separator(word[2])) {
      path->push_back('/');
      *root = 3;
      *rest = word + 3;
    } else {
      path->append("./");
      *root = 4;
      *rest = word + 2;
    }
    return true;
  }
  const char* directory = run::announced_directory;
  if (!directory) return false;
  size_t directory_length = std::strlen(directory);
  size_t directory_root = drive_length(directory, directory_length) + 1;
  if (directory_root > directory_length) directory_root = directory_length;
  if (length > 0 && is_separator(word[0])) {
    if (platform::has_drive_letters() && length > 1 && is_separator(word[1])) {
      path->assign(word, 2);
      *root = 2;
      *rest = word + 2;
      return true;
    }
    path->assign(directory, directory_root);
  } else {
    path->assign(directory, directory_length);
  }
  *root = directory_root;
  return true;
}

// The absolute name of `word` in *path, built from its text alone.
bool absolute_name(const char* word, size_t length, std::string* path) {
  size_t root;
  const char* rest;
  if (!absolute_start(word, length, path, &root, &rest)) return false;
  const char* end = word + length;
  while (rest < end) {
    while (rest < end && is_separator(*rest)) ++rest;
    const char* part = rest;
    while (rest < end && !is_separator(*rest)) ++rest;
    size_t part_length = static_cast<size_t>(rest - part);
    if (part_length == 0 || (part_length == 1 && part[0] == '.')) continue;
    if (part_length == 2 && part[0] == '.' && part[1] == '.') {
      // Back to just after the separator before the last component.
      if (path->size() > root) {
        path->pop_back();
        while (!path->empty() && !is_separator(path->back())) path->pop_back();
      }
      continue;
    }
    if (path->empty() || !is_separator(path->back())) path->push_back('/');
    path->append(part, part_length);
  }
  if (path->size() > root && is_separator(path->back())) path->pop_back();
  return true;
}

// One name of the list the name-list parser returns.
struct wildcard_entry {
  wildcard_entry* next;
  char* name;  // heap copy
};

}  // namespace

char* func_wildcard(char* output, char** args, const char*) {
  // Parsing may expand text of its own ($(HOME) for a ~): the partial output
  // waits in a saved buffer, where `output` keeps pointing.
  char* saved;
  size_t saved_size;
  save_output_buffer(&saved, &saved_size);
  char* cursor = args[0];
  auto* entry = graph::parse_name_list_of<wildcard_entry>(
      &cursor, 0, nullptr, graph::names_no_strip | graph::names_existing_only | graph::names_no_intern);
  restore_output_buffer(saved, saved_size);
  bool any = false;
  while (entry) {
    if (any) output = buffer_append(output, " ", 1);
    any = true;
    output = buffer_append(output, entry->name, std::strlen(entry->name));
    wildcard_entry* next = entry->next;
    std::free(entry->name);
    ::operator delete(entry);
    entry = next;
  }
  return output;
}

char* func_abspath(char* output, char** args, const char*) {
  std::string path;
  bool any = false;
  const char* cursor = args[0];
  size_t length;
  while (const char* word = core::next_word(&cursor, &length)) {
    if (!absolute_name(word, length, &path)) continue;
    if (any) output = buffer_append(output, " ", 1);
    any = true;
    output = buffer_append(output, path.data(), path.size());
  }
  return output;
}

char* func_realpath(char* output, char** args, const char*) {
  std::string path;
  std::string name;
  std::string real;
  bool any = false;
  const char* cursor = args[0];
  size_t length;
  while (const char* word = core::next_word(&cursor, &length)) {
    if (!absolute_name(word, length, &path)) continue;
    name.assign(word, length);
    if (!platform::existing_real_path(name.c_str(), path.c_str(), &real)) continue;
    if (any) output = buffer_append(output, " ", 1);
    any = true;
    output = buffer_append(output, real.data(), real.size());
  }
  return output;
}

}  // namespace vars
