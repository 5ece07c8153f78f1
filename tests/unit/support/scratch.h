// Portable fixtures for the unit tests: a private scratch directory made and
// removed, files and directories written into it, the working directory and
// environment changed.  Built on std::filesystem so the same test code runs
// in the POSIX and the Windows build.
#pragma once

#include <string>

namespace test_support {

// A new empty directory under the system's temporary directory, removed with
// everything in it (unreadable parts included) when the object goes.  With
// `enter`, it is also the working directory meanwhile.
class scratch_dir {
 public:
  explicit scratch_dir(const char* tag, bool enter = false);
  ~scratch_dir();
  scratch_dir(const scratch_dir&) = delete;
  scratch_dir& operator=(const scratch_dir&) = delete;

  // The directory, with '/' between its parts ("" when it could not be made).
  const std::string& path() const { return path_; }
  // path() + "/" + `name`.
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
  std::string saved_cwd_;
};

// Writes `text` to `path` (bytes as given), making its directories first;
// false when it cannot.
bool write_file(const std::string& path, const std::string& text = "");
// The bytes of `path` ("" when it cannot be read).
std::string read_file(const std::string& path);
// Makes `path` and every missing directory above it; false when it cannot.
bool make_dirs(const std::string& path);
// Removes `path` and everything under it, making each directory usable first.
void remove_tree(const std::string& path);
// The working directory with '/' between its parts.
std::string current_dir();
// Makes `path` the working directory; false when it cannot.
bool change_dir(const std::string& path);

// Sets (or, with nullptr, removes) the environment variable `name`; on
// Windows an empty value removes it too.
void set_env(const char* name, const char* value);
// Local times print as UTC from now on.
void use_utc_time();

}  // namespace test_support
