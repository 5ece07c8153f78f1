// Fuzz target: the input is read as a makefile, the graph is finalised and
// the -p data base is printed (to the null sink).
#include <cstdio>

#include "driver/driver.h"
#include "driver/main_steps.h"
#include "fuzz_world.h"
#include "read/makefile_search.h"
#include "run/settings.h"

namespace {

struct input_bytes {
  const uint8_t* data;
  size_t size;
};

void read_and_print(void* context) {
  const input_bytes* input = static_cast<const input_bytes*>(context);
  FILE* makefile = std::fopen("Makefile", "wb");
  if (makefile == nullptr) return;
  std::fwrite(input->data, 1, input->size, makefile);
  std::fclose(makefile);
  driver::define_special_variables();
  driver::define_builtins();
  driver::enter_default_goal();
  reader::read_one_makefile("Makefile", 0);
  driver::complete_rules();
  driver::dump_data_base();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_world(fuzz::workplace::work);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::fresh_world();
  run::settings.print_data_base = true;
  input_bytes input{data, size};
  fuzz::run_guarded(read_and_print, &input);
  return 0;
}
