// The portable fixtures, on std::filesystem.
#include "scratch.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <system_error>
#include <vector>

#include "platform/process.h"
#include "platform/working_dir.h"

namespace test_support {

namespace fs = std::filesystem;

namespace {

// The scratch directories alive, with the process that made each.  A death
// test whose statement exits skips the destructors; on Windows its child is
// a new run of the whole test, fixtures included, so the directories that
// child made are removed at its exit.  A forked child (POSIX) leaves its
// parent's alone.
struct live_dir {
  std::string path;
  long owner;
};
std::vector<live_dir>& live_dirs() {
  static std::vector<live_dir> dirs;
  return dirs;
}

void remove_own_dirs_at_exit() {
  // Windows keeps the working directory from being removed: leave it.
  std::error_code error;
  change_dir(fs::temp_directory_path(error).string());
  long self = platform::current_process_id();
  for (const live_dir& dir : live_dirs()) {
    if (dir.owner == self) remove_tree(dir.path);
  }
}

void track(const std::string& path) {
  std::vector<live_dir>& dirs = live_dirs();
  // Registered after the list exists, so it runs before the list goes.
  static const bool registered = std::atexit(remove_own_dirs_at_exit) == 0;
  (void)registered;
  dirs.push_back({path, platform::current_process_id()});
}

void untrack(const std::string& path) {
  std::vector<live_dir>& dirs = live_dirs();
  dirs.erase(std::remove_if(dirs.begin(), dirs.end(), [&](const live_dir& dir) { return dir.path == path; }),
             dirs.end());
}

}  // namespace

scratch_dir::scratch_dir(const char* tag, bool enter) {
  std::error_code error;
  fs::path base = fs::temp_directory_path(error);
  if (error) return;
  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < 100; ++attempt) {
    fs::path candidate = base / (std::string("qormake_") + tag + "_" + std::to_string(random() % 1000000));
    // create_directory is false when the name is taken: try another.
    if (fs::create_directory(candidate, error)) {
      path_ = candidate.generic_string();
      track(path_);
      break;
    }
    if (error) return;
  }
  if (enter && !path_.empty()) {
    saved_cwd_ = current_dir();
    if (!change_dir(path_)) saved_cwd_.clear();
  }
}

scratch_dir::~scratch_dir() {
  if (!saved_cwd_.empty()) change_dir(saved_cwd_);
  if (path_.empty()) return;
  untrack(path_);
  remove_tree(path_);
}

bool write_file(const std::string& path, const std::string& text) {
  fs::path parent = fs::path(path).parent_path();
  if (!parent.empty() && !make_dirs(parent.string())) return false;
  std::FILE* stream = std::fopen(path.c_str(), "wb");
  if (stream == nullptr) return false;
  bool written = std::fwrite(text.data(), 1, text.size(), stream) == text.size();
  return std::fclose(stream) == 0 && written;
}

std::string read_file(const std::string& path) {
  std::string text;
  std::FILE* stream = std::fopen(path.c_str(), "rb");
  if (stream == nullptr) return text;
  char block[4096];
  for (size_t count; (count = std::fread(block, 1, sizeof block, stream)) > 0;) text.append(block, count);
  std::fclose(stream);
  return text;
}

bool make_dirs(const std::string& path) {
  std::error_code error;
  fs::create_directories(path, error);
  return !error && fs::is_directory(path, error);
}

namespace {

// Gives the owner full rights on `dir` and every directory below it (not
// following links), so that remove_all can read and empty them.
void open_up(const fs::path& dir) {
  std::error_code error;
  fs::permissions(dir, fs::perms::owner_all, fs::perm_options::add, error);
  for (fs::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    if (it->is_directory(error) && !it->is_symlink(error)) open_up(it->path());
  }
}

}  // namespace

void remove_tree(const std::string& path) {
  std::error_code error;
  if (fs::is_directory(fs::symlink_status(path, error))) open_up(path);
  fs::remove_all(path, error);
}

std::string current_dir() {
  std::error_code error;
  fs::path dir = fs::current_path(error);
  return error ? std::string() : dir.generic_string();
}

// Through the program's own call, which also forgets the directory it read.
bool change_dir(const std::string& path) { return platform::change_directory(path.c_str()) == 0; }

}  // namespace test_support
