// The shared fuzz harness.  State between inputs: every input starts from a
// reset in memory (the same resets the unit-test fixtures use), not from a
// new process, so thousands of inputs run per second.  The reset gives back
// what the last input's records held: the run-long arena (file entries,
// prerequisite records, interned names), recipes, per-file scopes and scopes
// left pushed, so an input that ends normally leaves nothing behind.  A fatal
// error of the program ends its run through run::finish_and_exit; the exit
// interceptor jumps from there back to run_guarded.  The jump skips
// destructors and frees of the frames in between (expansion buffers, function
// arguments, line buffers), whose memory nothing can reach any more: leak
// detection is off for the fuzz targets, the descriptors those frames held
// are closed by run_guarded, and fork mode (tests/fuzz/run.sh) restarts the
// process now and then to bound that memory.  A run that exhausted memory
// ends the process at once.
#include "fuzz_world.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <system_error>

#include "core/alloc.h"
#include "core/arena.h"
#include "core/char_class.h"
#include "core/string_cache.h"
#include "driver/main_steps.h"
#include "driver/options.h"
#include "graph/recipe.h"
#include "graph/dir_cache.h"
#include "graph/file_table.h"
#include "graph/finalize_graph.h"
#include "graph/pattern_rules.h"
#include "platform/confinement.h"
#include "platform/process.h"
#include "platform/working_dir.h"
#include "read/conditionals_internal.h"
#include "read/makefile_search.h"
#include "read/posix_mode.h"
#include "read/rule_line_targets_internal.h"
#include "graph/rule_switches.h"
#include "graph/search_paths.h"
#include "run/exit.h"
#include "run/messages.h"
#include "run/output.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "vars/expand.h"
#include "vars/function_table.h"
#include "vars/variables.h"

namespace fuzz {

namespace {

std::filesystem::path scratch;
std::filesystem::path home;      // the working directory of the program's runs
std::filesystem::path original;  // libFuzzer's own, for its corpus and crash files
std::jmp_buf* active_jump = nullptr;
int exit_status = -1;

bool memory_exhausted = false;

// As the driver registers it: exhausted memory is a fatal error of the run.
[[noreturn]] void report_memory_exhausted() {
  memory_exhausted = true;
  run::msg_fatal(nullptr, "virtual memory exhausted");
}

[[noreturn]] void return_to_harness(int status) {
  if (active_jump == nullptr) std::abort();  // a fatal error outside run_guarded
  exit_status = status;
  std::longjmp(*active_jump, 1);
}

void remove_scratch() {
  std::error_code ignored;
  std::filesystem::remove_all(scratch, ignored);
}

void write_file(const std::filesystem::path& path, const char* text) {
  FILE* file = std::fopen(path.c_str(), "w");
  if (file == nullptr) std::abort();
  std::fputs(text, file);
  std::fclose(file);
}

// The small fixed directory the wildcard targets list.
void make_tree() {
  std::filesystem::path tree = scratch / "tree";
  std::filesystem::create_directories(tree / "sub" / "deep");
  std::filesystem::create_directories(tree / "dir.d");
  for (const char* name : {"a.c", "b.c", "main.c", "util.h", ".hidden", "Makefile", "lib.a", "x[1].o", "sp ace",
                           "sub/one.c", "sub/two.h", "sub/deep/three.c", "dir.d/inc.mk"}) {
    write_file(tree / name, "x\n");
  }
}

// What file entries and pattern rules hold on the heap but never free, since
// they live for the run: recipes and the per-file variable scopes.  Pieces
// are shared (the targets of one rule, a suffix rule's entry and the pattern
// rule made of it, an implicit rule and the files it made; a pattern scope
// between a temporary entry and the real one), so each is released once.
void release_run_records() {
  struct pieces {
    std::set<graph::recipe*> recipes;
    std::set<vars::chain_link*> scopes;
  } found;
  for (graph::pattern_rule* rule = graph::pattern_rules; rule != nullptr; rule = rule->next) {
    if (rule->recipe != nullptr) found.recipes.insert(rule->recipe);
  }
  core::ht_visit_with(
      &graph::file_table,
      [](void* item, void* argument) {
        pieces* into = static_cast<pieces*>(argument);
        for (auto* file = static_cast<graph::file_node*>(item); file != nullptr; file = file->chain_next) {
          if (file->recipe != nullptr) into->recipes.insert(file->recipe);
          if (file->vars != nullptr) into->scopes.insert(file->vars);
          if (file->pattern_vars != nullptr) into->scopes.insert(file->pattern_vars);
        }
      },
      &found);
  for (graph::recipe* recipe : found.recipes) {
    for (unsigned i = 0; recipe->cmd_lines != nullptr && i < recipe->line_count; ++i)
      std::free(recipe->cmd_lines[i]);
    std::free(recipe->cmd_lines);
    std::free(recipe->line_modes);
    // A makefile's recipe goes with the arena, given back after this.
    if (recipe->in_arena) continue;
    std::free(recipe->text);
    delete recipe;
  }
  for (vars::chain_link* scope : found.scopes) {
    vars::release_var_set(scope->set);
    std::free(scope->set);
    std::free(scope);
  }
}

}  // namespace

void start_world(workplace place) {
  scratch = std::filesystem::temp_directory_path() /
            ("qormake-fuzz-" + std::to_string(platform::current_process_id()));
  remove_scratch();
  std::filesystem::create_directories(scratch / "work");
  make_tree();
  std::atexit(remove_scratch);
  home = scratch / (place == workplace::tree ? "tree" : "work");
  original = std::filesystem::current_path();
  // The data base goes nowhere (formatting it is still done); messages on
  // standard error are silenced by -close_fd_mask=2, which keeps the
  // sanitizer reports.
  if (!std::freopen("/dev/null", "w", stdout)) std::abort();
  if (!platform::confine_to_directory(scratch.c_str())) std::abort();
  run::set_exit_interceptor(return_to_harness);
  run::self_name = "qormake";
  core::build_char_class_map();
  core::set_exhaustion_handler(report_memory_exhausted);
  vars::init_variables();
  core::init_string_cache();
  graph::init_file_table();
  graph::init_dir_tables();
  vars::init_function_table();
}

void fresh_world() {
  // A report of exhausted memory takes the handler away (so that it cannot
  // recurse); each run starts with it in place.
  core::install_new_handler();
  // Rules go first, while their names still count as interned.
  release_run_records();
  graph::reset_pattern_rules_for_tests();
  core::release_string_cache_for_tests();
  vars::reset_variables_for_tests();
  vars::reset_expansion_for_tests();
  vars::init_function_table();
  graph::reset_file_table_for_tests();
  // Listings hold interned names and open directory streams of the last input.
  graph::init_dir_tables();
  graph::reset_search_paths_for_tests();
  graph::reset_finalize_graph_for_tests();
  reader::reset_rule_tails_for_tests();
  reader::reset_reading_for_tests();
  driver::reset_options_for_tests();
  run::clear_exit_steps();
  run::current_output = nullptr;
  run::makefile_list = nullptr;
  run::nesting_level = 0;
  reader::posix_mode = false;
  graph::expand_prereqs_twice = false;
  graph::single_shell_recipes = false;
  // Nothing holds a file entry, prerequisite record or interned name of the
  // last input any more: the arena they lie in goes back, so that memory
  // stays flat over any number of inputs.
  graph::reset_prereq_pool_for_tests();
  core::release_arena_for_tests();
  // What the previous input wrote into the working directory.
  std::error_code ignored;
  std::filesystem::path work = scratch / "work";
  for (const auto& entry : std::filesystem::directory_iterator(work, ignored)) {
    std::filesystem::remove_all(entry.path(), ignored);
  }
}

int run_guarded(void (*body)(void* context), void* context) {
  std::jmp_buf jump;
  exit_status = -1;
  platform::mark_open_descriptors();
  if (platform::change_directory(home.c_str()) != 0) std::abort();
  active_jump = &jump;
  if (setjmp(jump) == 0) body(context);
  active_jump = nullptr;
  if (platform::change_directory(original.c_str()) != 0) std::abort();
  platform::close_descriptors_since_mark();
  if (memory_exhausted) {
    // The run ended cleanly, but the frames it left hold hundreds of
    // megabytes that nothing can release: end this process, as a finished
    // job, so that fork mode goes on in a fresh one.
    std::fflush(nullptr);
    remove_scratch();
    std::_Exit(0);
  }
  return exit_status;
}

std::string input_text(const uint8_t* data, size_t size) {
  return std::string(reinterpret_cast<const char*>(data), size);
}

}  // namespace fuzz
