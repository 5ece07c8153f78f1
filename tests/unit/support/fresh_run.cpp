// The order matters: records that hold interned names go before the string
// cache is emptied, and the switch settings free their texts before the
// output state forgets the output-lock name.
#include "fresh_run.h"

#include "core/char_class.h"
#include "core/string_cache.h"
#include "driver/options.h"
#include "graph/dir_cache.h"
#include "graph/file_table.h"
#include "graph/finalize_graph.h"
#include "graph/pattern_rules.h"
#include "platform/output_lock.h"
#include "read/makefile_search.h"
#include "read/posix_mode.h"
#include "read/rule_line_targets_internal.h"
#include "graph/rule_switches.h"
#include "graph/search_paths.h"
#include "run/output.h"
#include "run/run_state.h"
#include "run/settings.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace test_support {

void fresh_run() {
  graph::reset_pattern_rules_for_tests();
  graph::reset_search_paths_for_tests();
  reader::reset_reading_for_tests();
  reader::reset_rule_tails_for_tests();
  core::build_char_class_map();
  core::init_string_cache();
  core::reset_string_cache_for_tests();
  vars::reset_variables_for_tests();
  vars::reset_expansion_for_tests();
  graph::init_dir_tables();
  graph::reset_file_table_for_tests();
  graph::reset_finalize_graph_for_tests();
  driver::reset_options_for_tests();
  reader::posix_mode = false;
  graph::expand_prereqs_twice = false;
  graph::single_shell_recipes = false;
  vars::recipe_prefix = '\t';

  run::self_name = "qormake";
  run::nesting_level = 0;
  run::announced_directory = nullptr;
  run::directory_announced = false;
  run::current_output = nullptr;
  run::same_stream_output = -1;
  platform::output_lock_reset();
}

}  // namespace test_support
