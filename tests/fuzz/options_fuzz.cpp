// Fuzz target: switch decoding.  The input's lines are QORMAKEFLAGS,
// MAKEFLAGS, then one command-line argument per line; the environment
// values are decoded as at start-up, then the arguments, then MAKEFLAGS is
// rebuilt from the result.
#include <cstring>
#include <string>
#include <vector>

#include "driver/options.h"
#include "fuzz_world.h"
#include "vars/variables.h"

namespace {

void decode_all(void* context) {
  std::vector<std::string>& lines = *static_cast<std::vector<std::string>*>(context);
  lines.resize(lines.size() < 2 ? 2 : lines.size());
  vars::define_var("QORMAKEFLAGS", 12, lines[0].c_str(), vars::origin_environment, true, nullptr, nullptr);
  vars::define_var("MAKEFLAGS", 9, lines[1].c_str(), vars::origin_environment, true, nullptr, nullptr);
  driver::decode_env_switches("QORMAKEFLAGS", 12);
  driver::decode_env_switches("MAKEFLAGS", 9);
  std::vector<const char*> argv{"qormake"};
  for (size_t i = 2; i < lines.size(); ++i) argv.push_back(lines[i].c_str());
  argv.push_back(nullptr);
  driver::decode_switches(static_cast<int>(argv.size() - 1), argv.data(), false);
  driver::build_makeflags(true, false);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_world(fuzz::workplace::work);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::fresh_world();
  std::vector<std::string> lines;
  std::string text = fuzz::input_text(data, size);
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  fuzz::run_guarded(decode_all, &lines);
  return 0;
}
