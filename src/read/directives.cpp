// The directive words, matched by length and then text.  Every directive
// first ends the pending rule, as assignments do.
#include "read/directives_internal.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "core/char_class.h"
#include "core/free_list.h"
#include "core/text.h"
#include "graph/file_table.h"
#include "platform/error_text.h"
#include "platform/paths.h"
#include "read/conditionals_internal.h"
#include "read/eval_state_internal.h"
#include "read/line_source_internal.h"
#include "read/makefile_search.h"
#include "graph/name_list.h"
#include "graph/search_paths.h"
#include "run/messages.h"
#include "run/run_state.h"
#include "vars/expand.h"
#include "vars/load_objects.h"
#include "vars/variables.h"

namespace reader {

namespace {

enum directive_kind {
  directive_load,
  directive_vpath,
  directive_export,
  directive_unexport,
  directive_include
};

struct directive_word {
  std::string_view text;  // its length known without measuring: every line is matched against the table
  directive_kind kind;
  bool quiet;  // -include, sinclude and -load do not report failures
};

constexpr directive_word directive_words[] = {
    {"load", directive_load, false},       {"vpath", directive_vpath, false},
    {"-load", directive_load, true},       {"export", directive_export, false},
    {"include", directive_include, false}, {"unexport", directive_unexport, false},
    {"-include", directive_include, true}, {"sinclude", directive_include, true},
};

// export NAME... / unexport NAME...; bare, they switch export_all.
void mark_exports(eval_state* state, const char* rest, bool exported) {
  if (*rest == '\0') {
    vars::export_all = exported;
    return;
  }
  char* names = vars::expand_alloc(rest, nullptr);
  const char* cursor = names;
  size_t length = 0;
  while (const char* name = core::next_word(&cursor, &length)) {
    vars::var_record* var = vars::lookup_var(name, length);
    if (!var) {
      var = vars::define_var(name, length, "", vars::origin_file, false, nullptr, &state->source->where);
    }
    var->export_setting = exported ? vars::export_yes : vars::export_no;
  }
  std::free(names);
}

// include NAME...: each makefile is read with a conditional stack of its
// own, so a conditional opened in it must be closed in it.
void include_makefiles(eval_state* state, const char* rest, bool quiet) {
  char* names = vars::expand_alloc(rest, nullptr);
  char* cursor = names;
  graph::prereq* list =
      graph::parse_name_list_of<graph::prereq>(&cursor, core::cc_nul, nullptr, graph::names_no_archive);
  std::free(names);
  if (!list) return;
  unsigned flags = mf_included | mf_no_tilde;
  if (quiet) flags |= mf_optional;
  if (!state->set_default) flags |= mf_no_default_goal;
  cond_stack fresh;
  cond_stack* saved = save_conditionals(&fresh);
  for (graph::prereq* entry = list; entry; entry = entry->next) {
    if (read_one_makefile(entry->name, flags) == 0 && !quiet) {
      int error = errno;
      run::msg_error(&state->source->where, "%s: %s", entry->name, platform::errno_text(error));
      note_unread_include(entry->name, state->source->where, error);
    }
  }
  reinstate_conditionals(saved);
  core::free_list(list);
}

// Puts a loaded object at the head of the makefile list, so that it is
// remade like a makefile when it has a rule.  A -load object may be missing;
// so may one that loaded without a file of that name here (found by the
// system's search, or a setup function of the program's own): there is no
// file to remake, and its absence must not end the run.
void enter_loaded_object(const char* name, bool quiet) {
  graph::file_node* file = graph::file_find(name);
  if (file == nullptr) file = graph::file_add(name);
  file->is_loaded = true;
  bool optional = quiet || !platform::path_exists(name);
  graph::prereq* entry = new graph::prereq();
  entry->file = file;
  entry->makefile_flags = optional ? mf_optional : 0;
  entry->missing_ok = optional;
  entry->next = run::makefile_list;
  run::makefile_list = entry;
}

// load NAME... / -load NAME...: each name is "FILE" or "FILE(SYMBOL)".
void load_objects(eval_state* state, const char* rest, bool quiet) {
  char* names = vars::expand_alloc(rest, nullptr);
  char* cursor = names;
  graph::prereq* list =
      graph::parse_name_list_of<graph::prereq>(&cursor, core::cc_nul, nullptr, graph::names_no_archive);
  std::free(names);
  for (graph::prereq* entry = list; entry; entry = entry->next) {
    const char* name = entry->name;
    int result = vars::load_object_file(&state->source->where, &name, quiet);
    if (result == 0 && !quiet) {
      run::msg_fatal(&state->source->where, "%s: failed to load", name);
    }
    if (result != -1) enter_loaded_object(name, quiet);
  }
  core::free_list(list);
}

// vpath [PATTERN [DIRS...]]: the first word is the pattern, the rest the
// directory list.
void set_search_paths_from(const char* rest) {
  std::string line = vars::expand_text(rest);
  const char* cursor = line.c_str();
  size_t length = 0;
  const char* word = core::next_word(&cursor, &length);
  if (word == nullptr) {
    graph::set_search_path(nullptr, nullptr);
    return;
  }
  std::string pattern(word, length);
  char* dirs = core::skip_blanks(line.data() + (cursor - line.c_str()));
  graph::set_search_path(pattern.data(), *dirs != '\0' ? dirs : nullptr);
}

}  // namespace

bool eval_directive(eval_state* state, const char* word, size_t length, char* rest) {
  const directive_word* found = nullptr;
  for (const directive_word& d : directive_words) {
    if (d.text.size() == length && std::memcmp(d.text.data(), word, length) == 0) {
      found = &d;
      break;
    }
  }
  if (!found) return false;
  end_pending_rule(state);
  switch (found->kind) {
    case directive_export:
      mark_exports(state, rest, true);
      break;
    case directive_unexport:
      mark_exports(state, rest, false);
      break;
    case directive_include:
      include_makefiles(state, rest, found->quiet);
      break;
    case directive_vpath:
      set_search_paths_from(rest);
      break;
    case directive_load:
      load_objects(state, rest, found->quiet);
      break;
  }
  return true;
}

}  // namespace reader
