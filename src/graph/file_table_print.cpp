// The files section of the data-base print (-p) in slot order, and the
// exit-time check that every name in the table is an interned string.
#include "graph/file_table_print.h"

#include <cstdio>

#include "core/hash_table.h"
#include "core/string_cache.h"
#include "graph/recipe.h"
#include "graph/recipe_print_internal.h"
#include "graph/file_table.h"
#include "run/messages.h"
#include "run/settings.h"
#include "vars/variables.h"

namespace graph {

namespace {

// Two walks over the file table share these helpers: one writes entries to stdout in makefile form
// with their state as "#" lines, the other reports uncached strings through run::msg_error. For
// printing, ht_visit hands over the head of a chain, and each entry passes through the print
// helpers in a fixed order. The entries are not independent, since vars::recipe_prefix carries the
// last announced prefix from one to the next. A link is shown by its own name if it has one and
// otherwise by its file's, so one of the two must be set.
const char* shown_name(const prereq* link) { return link->name != nullptr ? link->name : link->file->name; }

// Two passes over the same list put normal prerequisites before order-only ones, whatever their
// order in it: for target t with a, order-only b, then c, the line is "t: a c | b".
void print_rule_line(const file_node* file) {
  std::printf("%s:%s", file->name, file->double_colon_head != nullptr ? ":" : "");
  for (const prereq* link = file->prereqs; link != nullptr; link = link->next) {
    if (!link->order_only) std::printf(" %s", shown_name(link));
  }
  // The first order-only name uses up the bar and later ones get a plain space; with no such name,
  // no bar is printed.
  const char* separator = " | ";
  for (const prereq* link = file->prereqs; link != nullptr; link = link->next) {
    if (!link->order_only) continue;
    std::printf("%s%s", separator, shown_name(link));
    separator = " ";
  }
  std::putchar('\n');
}

void print_flag_lines(const file_node* file) {
  if (file->is_precious) std::puts("#  Precious file (prerequisite of .PRECIOUS).");
  if (file->is_phony) std::puts("#  Phony target (prerequisite of .PHONY).");
  if (file->from_command_line) std::puts("#  Command line target.");
  if (file->missing_ok) std::puts("#  A default, MAKEFILES, or -include/sinclude makefile.");
  if (file->is_builtin) std::puts("#  Builtin rule");
  // Unlike the flags above, this one prints a line either way.
  std::puts(file->implicit_tried ? "#  Implicit rule search has been done."
                                 : "#  Implicit rule search has not been done.");
  if (file->stem != nullptr) std::printf("#  Implicit/static pattern stem: '%s'\n", file->stem);
  if (file->is_intermediate) std::puts("#  File is an intermediate prerequisite.");
  if (file->also_makes != nullptr) {
    std::fputs("#  Also makes:", stdout);
    for (const prereq* link = file->also_makes; link != nullptr; link = link->next) {
      std::printf(" %s", shown_name(link));
    }
    std::putchar('\n');
  }
}

void print_time_lines(const file_node* file) {
  char text[timestamp_text_size];
  // The three named values are markers, not times, so they must be caught before timestamp_format.
  switch (file->known_mtime) {
    case ts_unknown:
      std::puts("#  Modification time never checked.");
      break;
    case ts_absent:
      std::puts("#  File does not exist.");
      break;
    case ts_very_old:
      std::puts("#  File is very old.");
      break;
    default:
      std::printf("#  Last modified %s\n", timestamp_format(text, file->known_mtime));
      break;
  }
  std::puts(file->was_updated ? "#  File has been updated." : "#  File has not been updated.");
}

void print_state_line(const file_node* file) {
  switch (file->command_state) {
    case state_prereqs_running:
      std::puts("#  Dependencies recipe running (THIS IS A BUG).");
      // A recipe still marked as running has no outcome yet, so both running states leave before
      // remake_status is read.
      return;
    case state_running:
      std::puts("#  Recipe currently running (THIS IS A BUG).");
      return;
    case state_not_started:
    case state_finished:
      break;
  }
  switch (file->remake_status) {
    case status_success:
      std::puts("#  Successfully updated.");
      break;
    case status_question:
      std::puts("#  Needs to be updated (-q is set).");
      break;
    case status_failed:
      std::puts("#  Failed to be updated.");
      break;
    case status_none:
      break;
  }
}

// The recipe lines below must show the prefix the recipe was read with.
void print_recipe_prefix(const file_node* file) {
  // The comparison is with the prefix last announced, so neighbouring recipes that share one get a
  // single assignment.
  if (file->recipe == nullptr || file->recipe->prefix_char == vars::recipe_prefix) return;
  std::fputs(".RECIPEPREFIX = ", stdout);
  // A tab is shown as an empty value, which is how make resets the prefix: after a ">" recipe, a
  // tab recipe prints just ".RECIPEPREFIX = ".
  if (file->recipe->prefix_char != '\t') std::putchar(file->recipe->prefix_char);
  std::putchar('\n');
  // This changes the live setting, which keeps the last announced prefix after the print ends.
  vars::recipe_prefix = file->recipe->prefix_char;
}

void print_entry(file_node* file) {
  std::putchar('\n');
  print_recipe_prefix(file);
  if (file->vars != nullptr) vars::print_target_vars(file);
  if (!file->declared_target) std::puts("# Not a target:");
  print_rule_line(file);
  print_flag_lines(file);
  print_time_lines(file);
  print_state_line(file);
  if (file->vars != nullptr) vars::print_file_auto_vars(file);
  if (file->recipe != nullptr) graph::print_recipe(file->recipe);
}

void print_chain(void* item) {
  for (file_node* file = static_cast<file_node*>(item); file != nullptr; file = file->chain_next) {
    // Under -r the built-in entries are hidden, with the rest of their chain.
    if (run::settings.no_builtin_rules && file->is_builtin) return;
    print_entry(file);
  }
}

// Null and empty values pass. The owner serves only to label the message, and the walk continues
// after a report.
void check_cached(const char* owner, const char* field, const char* value) {
  if (value == nullptr || *value == '\0' || core::is_interned(value)) return;
  run::msg_error(nullptr, "%s: Field '%s' not cached: %s", owner, field, value);
}

void verify_entry(void* item) {
  const file_node* file = static_cast<const file_node*>(item);
  check_cached(file->name, "name", file->name);
  check_cached(file->name, "hname", file->hname);
  check_cached(file->name, "vpath", file->vpath);
  check_cached(file->name, "stem", file->stem);
  for (const prereq* link = file->prereqs; link != nullptr; link = link->next) {
    // Text awaiting second expansion is not yet a final name, so it is exempt. Once a link has
    // only its file, the name is null and passes.
    if (!link->needs_second_expansion) check_cached(shown_name(link), "name", link->name);
    check_cached(shown_name(link), "stem", link->stem);
  }
}

}  // namespace

void file_table_print() {
  std::puts("\n# Files");
  core::ht_visit(&file_table, print_chain);
  // The text ends in "# " without a newline so that the statistics continue a comment line.
  std::fputs("\n# files hash-table stats:\n# ", stdout);
  core::ht_stats_line(&file_table, stdout);
}

void file_table_verify() { core::ht_visit(&file_table, verify_entry); }

}  // namespace graph
