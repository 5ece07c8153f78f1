// The function table: the built-in entries, run-time additions and lookup.
#include "vars/function_table.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "core/char_class.h"
#include "core/string_cache.h"
#include "run/messages.h"
#include "vars/functions_internal.h"

namespace vars {

// Maps function names to the entries that describe how to run them. Built-in entries sit in a
// constant array, run-time ones on the heap, and the hash table holds plain pointers to both
// kinds. Hashing and comparison go by pointer and length, so a lookup can use a slice of makefile
// text as its key without copying it. init_function_table must run before any lookup or
// definition, since it gives the table its callbacks.
core::hash_table function_table;

namespace {

// Every entry define_function made, replaced ones included: a replaced entry
// may still be running, so entries are kept until the table starts afresh.
std::vector<function_entry*> loaded_entries;

enum arg_mode : bool { unexpanded = false, expanded = true };

constexpr function_entry builtin(const char* name, uint8_t min_args, uint8_t max_args, arg_mode mode,
                                 builtin_handler body) {
  function_entry entry;
  entry.handler.builtin = body;
  entry.name = name;
  // The length leaves out the terminating null, so it equals what name_run counts in makefile
  // text: "sort" gives 4.
  entry.name_length = static_cast<uint8_t>(std::string_view(name).size());
  entry.min_args = min_args;
  entry.max_args = max_args;
  entry.expand_args = mode == expanded;
  return entry;
}

// `entry` marked as reading its last argument in place: the word pickers,
// which are often given one long list variable.
constexpr function_entry reading_in_place(function_entry entry) {
  entry.reads_last_arg_in_place = true;
  return entry;
}

// In the order they are entered; max_args 0 means no limit.
constexpr function_entry builtin_functions[] = {
    builtin("abspath", 0, 1, expanded, func_abspath),
    builtin("addprefix", 2, 2, expanded, func_add_affix),
    builtin("addsuffix", 2, 2, expanded, func_add_affix),
    builtin("basename", 0, 1, expanded, func_dir_basename),
    builtin("dir", 0, 1, expanded, func_dir_basename),
    builtin("notdir", 0, 1, expanded, func_notdir_suffix),
    builtin("subst", 3, 3, expanded, func_subst),
    builtin("suffix", 0, 1, expanded, func_notdir_suffix),
    builtin("filter", 2, 2, expanded, func_filter),
    builtin("filter-out", 2, 2, expanded, func_filter),
    builtin("findstring", 2, 2, expanded, func_findstring),
    reading_in_place(builtin("firstword", 0, 1, expanded, func_firstword)),
    builtin("flavor", 0, 1, expanded, func_flavor),
    builtin("join", 2, 2, expanded, func_join),
    reading_in_place(builtin("lastword", 0, 1, expanded, func_lastword)),
    builtin("patsubst", 3, 3, expanded, func_patsubst),
    builtin("realpath", 0, 1, expanded, func_realpath),
    builtin("shell", 0, 1, expanded, func_shell),
    builtin("sort", 0, 1, expanded, func_sort),
    builtin("strip", 0, 1, expanded, func_strip),
    builtin("wildcard", 0, 1, expanded, func_wildcard),
    reading_in_place(builtin("word", 2, 2, expanded, func_word)),
    reading_in_place(builtin("wordlist", 3, 3, expanded, func_wordlist)),
    reading_in_place(builtin("words", 0, 1, expanded, func_words)),
    builtin("origin", 0, 1, expanded, func_origin),
    builtin("foreach", 3, 3, unexpanded, func_foreach),
    builtin("call", 1, 0, expanded, func_call),
    builtin("info", 0, 1, expanded, func_message),
    builtin("error", 0, 1, expanded, func_message),
    builtin("warning", 0, 1, expanded, func_message),
    builtin("if", 2, 3, unexpanded, func_if),
    builtin("or", 1, 0, unexpanded, func_or),
    builtin("and", 1, 0, unexpanded, func_and),
    builtin("value", 0, 1, expanded, func_value),
    builtin("eval", 0, 1, expanded, func_eval),
    builtin("file", 1, 2, expanded, func_file),
};

// Reads exactly name_length bytes, because a lookup key points into running text and has no null
// after the name.
uint32_t entry_hash_primary(const void* item) {
  const function_entry* entry = static_cast<const function_entry*>(item);
  return core::string_hash_primary_n(entry->name, entry->name_length);
}

uint32_t entry_hash_step(const void* item) {
  const function_entry* entry = static_cast<const function_entry*>(item);
  return core::string_hash_step_n(entry->name, entry->name_length);
}

// Orders by length first, so "or" (2) comes before "and" (3). This is not alphabetical order, but
// equal lengths make the single memcmp stay within both names.
int entry_compare(const void* key, const void* item) {
  const function_entry* a = static_cast<const function_entry*>(key);
  const function_entry* b = static_cast<const function_entry*>(item);
  if (a->name_length != b->name_length) return a->name_length < b->name_length ? -1 : 1;
  return std::memcmp(a->name, b->name, a->name_length);
}

// Bytes of the run of function-name characters at `text`, stopping at `end`.
size_t name_run(const char* text, const char* end) {
  // The bound is tested before the byte is read, so `end` itself is never touched.
  const char* at = text;
  while (at < end && core::char_is(*at, core::cc_fn_name)) ++at;
  return static_cast<size_t>(at - text);
}

}  // namespace

void init_function_table() {
  // On the first call there are no slots to release. Later the table goes before the entries, as
  // it still points at them.
  if (function_table.slots) core::ht_release(&function_table, false);
  // This ends the life of every pointer define_function returned. Loaded objects keep such
  // pointers and write through them when closed, so they must be closed before this runs.
  for (function_entry* entry : loaded_entries) delete entry;
  loaded_entries.clear();
  core::ht_setup(&function_table, 72, entry_hash_primary, entry_hash_step, entry_compare);
  // The table never writes through its items.
  for (const function_entry& entry : builtin_functions) {
    core::ht_put(&function_table, const_cast<function_entry*>(&entry));
  }
}

const function_entry* lookup_function_in(const char* text, const char* end) {
  size_t length = name_run(text, end);
  // The length has to fit the key's uint8_t; without this check a run of 260 bytes would be cut to
  // 4 and could match an unrelated short name.
  if (length == 0 || length > 255) return nullptr;
  // The first test keeps the read inside the range. For "sort b a" the run is 4 bytes and a space
  // follows, so "sort" is looked up; a run that stops at other text is no function call.
  if (text + length < end && !core::is_space(text[length])) return nullptr;
  // Only the name and its length are filled in, as the hash and compare callbacks read nothing
  // else.
  function_entry key;
  key.name = text;
  key.name_length = static_cast<uint8_t>(length);
  return static_cast<const function_entry*>(core::ht_lookup(&function_table, &key));
}

const function_entry* lookup_builtin(const char* text) {
  return lookup_function_in(text, text + std::strlen(text));
}

function_entry* define_function(const run::source_loc* loc, const char* name, unsigned min_args,
                                unsigned max_args, unsigned flags, loaded_handler handler) {
  size_t name_length = std::strlen(name);
  size_t length = name_run(name, name + name_length);
  if (length == 0) run::msg_fatal(loc, "Empty function name");
  // A run shorter than the whole name means that some byte cannot be part of a function name, so
  // lookup could never reach the entry.
  if (name[0] == '.' || length != name_length) {
    run::msg_fatal(loc, "Invalid function name: %s", name);
  }
  if (length > 255) run::msg_fatal(loc, "Function name too long: %s", name);
  if (min_args > 255) {
    run::msg_fatal(loc, "Invalid minimum argument count (%d) for function %s", static_cast<int>(min_args),
                   name);
  }
  // Zero is let through because it means no limit: a minimum of 2 with a maximum of 0 is accepted,
  // with a maximum of 1 it is refused.
  if (max_args > 255 || (max_args != 0 && max_args < min_args)) {
    run::msg_fatal(loc, "Invalid maximum argument count (%d) for function %s", static_cast<int>(max_args),
                   name);
  }
  function_entry* entry = new function_entry;
  // This list owns the entry; the table only points at it, and replacing a name there does not
  // free the older entry.
  loaded_entries.push_back(entry);
  entry->handler.loaded = handler;
  // The caller's text may go away with the loaded object, while the entry needs its name until the
  // table starts afresh.
  entry->name = core::intern_string_len(name, length);
  entry->name_length = static_cast<uint8_t>(length);
  entry->min_args = static_cast<uint8_t>(min_args);
  entry->max_args = static_cast<uint8_t>(max_args);
  entry->expand_args = (flags & function_no_expand) == 0;
  // A loaded handler returns allocated text instead of appending to the output, and this flag
  // marks that difference.
  entry->owned_result = true;
  // Entered only once the name and length are set, since the table hashes them to find the slot.
  core::ht_put(&function_table, entry);
  return entry;
}

}  // namespace vars
