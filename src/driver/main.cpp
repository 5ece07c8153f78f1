// The program's entry point: the whole run is the main sequence, on a stack
// deep enough for long chains of prerequisites.
#include "driver/driver.h"
#include "platform/deep_stack.h"

namespace {

struct program_arguments {
  int argc;
  char** argv;
};

void run_program(void* raw) {
  const program_arguments* arguments = static_cast<const program_arguments*>(raw);
  driver::run_main_sequence(arguments->argc, arguments->argv);
}

}  // namespace

int main(int argc, char** argv) {
  program_arguments arguments{argc, argv};
  platform::run_on_deep_stack(run_program, &arguments);
}
