// Fuzz target: the input is expanded as text, first in the global scope and
// then for a target with target-specific variables, among variables of both
// flavours, self-references and a user function.
#include <cstdlib>
#include <string>

#include "fuzz_world.h"
#include "graph/file_table.h"
#include "read/eval_text.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace {

// The scope the input is expanded in.
const char setup_text[] =
    "simple := plain value\n"
    "list = a.c b.o sub/c.c d.h a.c\n"
    "rec = $(simple) and $(list)\n"
    "self = x $(self)\n"
    "grow := a\n"
    "grow += $(grow) b\n"
    "lazy = $(eval lazy := now)$(lazy)\n"
    "pair = $(1)-$(2)\n"
    "comma := ,\n"
    "empty :=\n"
    "space := $(empty) $(empty)\n"
    "target: tv = target $(simple)\n"
    "target: rec += more\n"
    "%.o: pv = pattern $*\n"
    "target: dep.c ; @echo $@\n";

void expand_input(void* context) {
  const std::string& text = *static_cast<const std::string*>(context);
  std::string setup = setup_text;
  reader::eval_text(setup.data(), nullptr);
  std::free(vars::expand_alloc(text.c_str(), nullptr));
  graph::file_node* target = graph::file_find("target");
  if (target != nullptr) {
    vars::init_file_scope(target, false);
    std::free(vars::expand_alloc(text.c_str(), target));
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_world(fuzz::workplace::work);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::fresh_world();
  std::string text = fuzz::input_text(data, size);
  fuzz::run_guarded(expand_input, &text);
  return 0;
}
