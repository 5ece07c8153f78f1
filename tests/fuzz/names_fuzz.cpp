// Fuzz target: name lists and wildcards against a small fixed tree.  The
// first byte chooses the flags; the rest is "pattern\ntext".  The pattern is
// matched against the text and globbed in the tree, and the whole rest is
// split as a name list.
#include <cstdlib>
#include <string>

#include "core/char_class.h"
#include "core/fnmatch.h"
#include "core/glob.h"
#include "fuzz_world.h"
#include "graph/name_list.h"

namespace {

struct name_entry {
  name_entry* next;
  const char* name;
};

struct names_input {
  unsigned char flags;
  std::string rest;
};

void match_and_split(void* context) {
  names_input* input = static_cast<names_input*>(context);
  size_t newline = input->rest.find('\n');
  std::string pattern = input->rest.substr(0, newline);
  std::string text = newline == std::string::npos ? std::string() : input->rest.substr(newline + 1);
  core::fnmatch(pattern.c_str(), text.c_str(), input->flags & 7);
  core::glob_state state;
  core::glob(pattern.c_str(), &state);
  // Every flag mix the callers use; names_no_intern entries are heap copies.
  static const uint16_t stops[] = {0, core::cc_nul, core::cc_colon, core::cc_bar};
  unsigned name_flags = (input->flags >> 3) & 31;
  char* cursor = input->rest.data();
  name_entry* list =
      graph::parse_name_list_of<name_entry>(&cursor, stops[input->flags >> 6 & 3], nullptr, name_flags);
  while (list != nullptr) {
    name_entry* next = list->next;
    if (name_flags & graph::names_no_intern) std::free(const_cast<char*>(list->name));
    delete list;
    list = next;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_world(fuzz::workplace::tree);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzz::fresh_world();
  names_input input{data[0], fuzz::input_text(data + 1, size - 1)};
  fuzz::run_guarded(match_and_split, &input);
  return 0;
}
