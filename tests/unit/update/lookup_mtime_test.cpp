// Modification-time look-up and touching on real files.
#include <cstdio>
#include <string>

#include "../graph/graph_fixture.h"
#include "core/string_cache.h"
#include "platform/file_time.h"
#include "update/lookup_mtime.h"

namespace update {
namespace {

class LookupMtimeTest : public graph::GraphTest {
 protected:
  // A path under the test's temporary directory, with nothing there.
  static std::string temp_path(const char* leaf) {
    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/qormake_lookup_" + leaf;
    std::remove(path.c_str());
    return path;
  }
  static long file_size(const std::string& path) {
    FILE* stream = std::fopen(path.c_str(), "rb");
    if (stream == nullptr) return -1;
    std::fseek(stream, 0, SEEK_END);
    long size = std::ftell(stream);
    std::fclose(stream);
    return size;
  }
};

TEST_F(LookupMtimeTest, MissingFileIsAbsentAndStored) {
  std::string path = temp_path("missing");
  graph::file_node* file = add(path.c_str());
  EXPECT_EQ(lookup_mtime(file, false), graph::ts_absent);
  EXPECT_EQ(file->known_mtime, graph::ts_absent);
}

TEST_F(LookupMtimeTest, ExistingIntermediateLosesTheMark) {
  std::string path = temp_path("intermediate");
  FILE* stream = std::fopen(path.c_str(), "w");
  ASSERT_NE(stream, nullptr);
  std::fclose(stream);
  graph::file_node* file = add(path.c_str());
  file->is_intermediate = true;
  graph::timestamp time = lookup_mtime(file, true);
  EXPECT_GT(time, graph::ts_very_old);
  EXPECT_EQ(file->known_mtime, time);
  EXPECT_FALSE(file->is_intermediate);
  std::remove(path.c_str());
}

TEST_F(LookupMtimeTest, TouchingCreatesAndKeepsEmptyFilesEmpty) {
  std::string path = temp_path("touched");
  const char* step = nullptr;
  ASSERT_EQ(platform::touch_file(path.c_str(), &step), 0);
  EXPECT_EQ(file_size(path), 0);
  ASSERT_EQ(platform::touch_file(path.c_str(), &step), 0);
  EXPECT_EQ(file_size(path), 0);
  EXPECT_NE(path_mtime(path.c_str()), graph::ts_absent);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace update
