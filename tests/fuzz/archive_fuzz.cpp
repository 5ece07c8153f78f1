// Fuzz target: the input is an archive.  It is written to a scratch file and
// walked for every member; then each member found (and a fixed name) is
// asked for its date, the member wildcards are expanded, and the first
// member is touched in place, which rewrites its header.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_world.h"
#include "graph/archive.h"

namespace {

struct input_bytes {
  const uint8_t* data;
  size_t size;
};

constexpr const char* archive_name = "lib.a";
// Enough members to reach the long-name table and names after it; an
// archive of thousands of empty members is walked, not asked about each.
constexpr size_t members_asked = 16;

// Every field the walk hands out is read, so that a name or header pointer
// that runs off its buffer shows.
int64_t note_member(const graph::member_info& member, void* argument) {
  auto* names = static_cast<std::vector<std::string>*>(argument);
  volatile char sink = 0;
  for (size_t i = 0; i < 60; ++i) sink = sink ^ member.header[i];
  if (member.size < 0 || member.data_offset != member.header_offset + 60) __builtin_trap();
  if (names->size() < members_asked) names->emplace_back(member.name);
  return 0;
}

void ask_archive(void* context) {
  const input_bytes* input = static_cast<const input_bytes*>(context);
  FILE* archive = std::fopen(archive_name, "wb");
  if (archive == nullptr) return;
  std::fwrite(input->data, 1, input->size, archive);
  std::fclose(archive);
  std::vector<std::string> names;
  graph::scan_archive(archive_name, note_member, &names);
  names.emplace_back("a.o");
  for (const std::string& name : names) {
    std::string whole = std::string(archive_name) + "(" + name + ")";
    if (graph::is_member_name(whole.c_str())) graph::member_date(whole.c_str());
  }
  graph::archive_glob(archive_name, "*");
  graph::archive_glob(archive_name, "*.o");
  if (!names.front().empty()) graph::ar_member_touch(archive_name, names.front().c_str());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::start_world(fuzz::workplace::work);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::fresh_world();
  input_bytes input{data, size};
  fuzz::run_guarded(ask_archive, &input);
  return 0;
}
