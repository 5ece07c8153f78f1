// The frame of the -p data-base print and the version banner; each section
// between the frame lines belongs to its own subsystem.
#include <cstdio>
#include <ctime>

#include "core/string_cache.h"
#include "driver/driver.h"
#include "driver/options.h"
#include "graph/dir_cache.h"
#include "graph/file_table_print.h"
#include "graph/pattern_rules.h"
#include "graph/search_paths.h"
#include "run/settings.h"
#include "vars/variables.h"

namespace driver {

void show_version() {
  static bool shown = false;
  if (shown) return;
  shown = true;
  const char* prefix = run::settings.print_data_base ? "# " : "";
  std::printf("%sQor Make %s\n", prefix, QORMAKE_VERSION);
  std::printf("%sBuilt for %s\n", prefix, QORMAKE_HOST);
  std::fflush(stdout);
}

void dump_data_base() {
  std::time_t now = std::time(nullptr);
  show_version();
  std::printf("\n# Make data base, printed on %s", std::ctime(&now));
  vars::dump_variables();
  graph::print_dir_table();
  graph::print_pattern_rules();
  graph::file_table_print();
  graph::dump_search_paths();
  core::print_string_cache_stats("#");
  now = std::time(nullptr);
  std::printf("\n# Finished Make data base on %s\n", std::ctime(&now));
}

}  // namespace driver
