// The name-list parser.  Names are split at unquoted blanks and stop
// characters and taken where they stand in the text (a working buffer holds
// the names of an archive group lib(a b) while it is open), then expanded
// and appended at the tail of the list: one intern per name, no walk over
// the list.
#include "graph/name_list.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "core/alloc.h"
#include "core/char_class.h"
#include "core/glob.h"
#include "core/string_cache.h"
#include "core/text.h"
#include "graph/archive.h"
#include "graph/dir_cache.h"
#include "platform/drive_letters.h"
#include "core/unquote.h"
#include "vars/tilde.h"

namespace graph {

namespace {

// Lives for the run; a call takes it over and gives it back, so that a
// nested call (through the $(HOME) of a tilde expansion) gets its own.
std::string working_buffer;

struct list_builder {
  void* head = nullptr;
  void* tail = nullptr;
  entry_maker make_entry = nullptr;
  const char* prefix = nullptr;
  unsigned flags = 0;
  std::string joined;  // prefix + name, reused
};

void add_entry(list_builder* list, const char* name, size_t length) {
  if (list->prefix != nullptr) {
    list->joined.assign(list->prefix);
    list->joined.append(name, length);
    name = list->joined.data();
    length = list->joined.size();
  }
  const char* stored = (list->flags & names_no_intern) ? core::strndup_or_die(name, length)
                                                       : core::intern_string_len(name, length);
  void* entry = list->make_entry();
  std::memcpy(static_cast<char*>(entry) + sizeof(void*), &stored, sizeof stored);
  if (list->tail != nullptr) {
    std::memcpy(list->tail, &entry, sizeof entry);
  } else {
    list->head = entry;
  }
  list->tail = entry;
}

// A colon of a drive letter (C:/dir) inside a word, where drives exist.
bool is_drive_colon(const char* word, const char* at, uint16_t stops) {
  return (stops & core::cc_colon) && platform::has_drive_letters() && !core::is_space(*at) &&
         (at[1] == '/' || at[1] == '\\') && at > word && core::is_alpha(at[-1]);
}

// End of the word at `word`: its first unquoted blank or stop character
// (quoting backslashes halved on the way), or the end of the text.
char* find_word_end(char* word, uint16_t stops) {
  char* from = word;
  for (;;) {
    char* end = core::scan_unquoted(from, static_cast<uint16_t>(stops | core::cc_blank));
    if (end == nullptr) return from + std::strlen(from);
    if (!is_drive_colon(word, end, stops)) return end;
    from = end + 1;
  }
}

// True when a word after `from`, before the next stop character, ends with
// ')'.  Reads only: the quoting is judged by the parity of backslash runs.
bool closer_ahead(const char* from, uint16_t stops) {
  const uint16_t word_end = static_cast<uint16_t>(stops | core::cc_blank);
  const char* p = from;
  for (;;) {
    while (core::is_blank(*p)) ++p;
    if (core::char_is(*p, stops)) return false;
    size_t backslashes = 0;
    char last = '\0';
    while (*p != '\0' && (!core::char_is(*p, word_end) || backslashes % 2 == 1)) {
      backslashes = *p == '\\' ? backslashes + 1 : 0;
      last = *p++;
    }
    if (last == ')') return true;
  }
}

// The members of `archive` that the wildcard `member` matches; without any,
// the one name archive(member).
void add_members(list_builder* list, const std::string& archive, const std::string& member) {
  std::vector<const char*> names = graph::archive_glob(archive.c_str(), member.c_str());
  for (const char* name : names) add_entry(list, name, std::strlen(name));
  if (names.empty()) {
    std::string whole = archive + '(' + member + ')';
    add_entry(list, whole.data(), whole.size());
  }
}

// Tilde, archive member and wildcard expansion of one assembled name of
// `length` bytes.
void expand_name(list_builder* list, core::glob_state* glob, const char* name, size_t length) {
  char* home_name = name[0] == '~' ? vars::expand_tilde(name) : nullptr;
  if (home_name != nullptr) {
    name = home_name;
    length = std::strlen(name);
  }
  std::string archive, member;
  // Only a name ending in ')' can be a member name.
  const bool is_member = !(list->flags & names_no_archive) && length > 0 && name[length - 1] == ')' &&
                         graph::is_member_name(name);
  if (is_member) graph::split_member_name(name, &archive, &member);
  if (!(list->flags & names_existing_only) && std::strpbrk(name, "?*[") == nullptr) {
    add_entry(list, name, length);
  } else if (core::glob(is_member ? archive.c_str() : name, glob) == core::glob_success) {
    for (size_t i = glob->paths.size(); i-- > 0;) {
      if (is_member) {
        add_members(list, glob->paths[i], member);
      } else {
        add_entry(list, glob->paths[i].data(), glob->paths[i].size());
      }
    }
  } else if (!(list->flags & names_existing_only)) {
    add_entry(list, name, length);
  }
  if (home_name != nullptr) std::free(home_name);
}

// Drops leading "./" (and the slashes after it) from a word longer than two
// characters; a word reduced to nothing becomes "./".
void strip_dot_slash(const char** word, size_t* length) {
  while (*length > 2 && (*word)[0] == '.' && (*word)[1] == '/') {
    *word += 2;
    *length -= 2;
    while (*length > 0 && **word == '/') {
      ++*word;
      --*length;
    }
  }
  if (*length == 0) {
    *word = "./";
    *length = 2;
  }
}

// An archive group lib(a b c) being split into lib(a) lib(b) lib(c).
struct archive_group {
  size_t prefix = 0;            // length of "lib(" in the buffer while open, else 0
  bool closer_missing = false;  // a failed look-ahead covers every later word too
};

// The name of the word at *word (*length bytes): the word itself, or inside
// an archive group the name assembled in `buffer` (*word and *length then
// describe that); false when the word gives no name ("lib(" or ")" alone).
bool assemble_name(std::string* buffer, archive_group* group, const char** word, size_t* length,
                   const char* rest, uint16_t stops) {
  const char* text = *word;
  size_t size = *length;
  const char* open = group->prefix == 0 ? static_cast<const char*>(std::memchr(text, '(', size)) : nullptr;
  if (open != nullptr && text[0] != '(' && text[size - 1] != ')' && !group->closer_missing) {
    if (closer_ahead(rest, stops)) {
      group->prefix = static_cast<size_t>(open - text) + 1;
      buffer->assign(text, group->prefix);
      text += group->prefix;
      size -= group->prefix;
    } else {
      group->closer_missing = true;
    }
  }
  if (group->prefix == 0) return true;
  const bool closing = size > 0 && text[size - 1] == ')';
  buffer->resize(group->prefix);
  buffer->append(text, size);
  if (closing) group->prefix = 0;
  if (size == 0 || (closing && size == 1)) return false;
  if (!closing) *buffer += ')';
  *word = buffer->data();
  *length = buffer->size();
  return true;
}

}  // namespace

void* parse_name_list(char** cursor, entry_maker make_entry, uint16_t stop_classes, const char* prefix,
                      unsigned flags) {
  const uint16_t stops = static_cast<uint16_t>(stop_classes | core::cc_nul);
  char* p = core::skip_blanks(*cursor);
  if (core::char_is(*p, stops)) {
    *cursor = p;
    return nullptr;
  }
  core::glob_state glob;
  if (!(flags & names_no_glob)) graph::setup_glob_hooks(&glob);
  std::string buffer = std::move(working_buffer);
  list_builder list;
  list.make_entry = make_entry;
  list.prefix = prefix;
  list.flags = flags;
  archive_group group;

  for (;;) {
    p = core::skip_blanks(p);
    if (core::char_is(*p, stops)) break;
    char* end = find_word_end(p, stops);
    const char* word = p;
    size_t length = static_cast<size_t>(end - p);
    p = end;
    if (!(flags & names_no_strip)) strip_dot_slash(&word, &length);
    if (!(flags & names_no_archive) && !assemble_name(&buffer, &group, &word, &length, p, stops)) continue;
    // A name still standing in the text (it ends at `end`, before a blank or
    // stop character) is ended there for the moment instead of copied; an
    // assembled name, or the "./" left of a word, is terminated already.
    char* cut = word[length] != '\0' ? end : nullptr;
    const char cut_char = cut != nullptr ? *cut : '\0';
    if (cut != nullptr) *cut = '\0';
    if (flags & names_no_glob) {
      add_entry(&list, word, length);
    } else {
      expand_name(&list, &glob, word, length);
    }
    if (cut != nullptr) *cut = cut_char;
  }
  working_buffer = std::move(buffer);
  *cursor = p;
  return list.head;
}

}  // namespace graph
