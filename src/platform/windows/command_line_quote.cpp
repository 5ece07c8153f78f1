// Command-line quoting for Windows children.  The child's parser takes
// backslashes literally except before a double quote, so only a run of
// backslashes that ends at a quote (an embedded one, or the closing one that
// we add) is doubled.
#include "platform/windows/command_line_quote.h"

#include <cstdio>
#include <cstring>

namespace platform {

namespace {

// The most a command line may hold, its terminating NUL included.
constexpr size_t command_line_limit = 8184;

}  // namespace

void append_quoted_argument(std::string* line, const std::string& arg) {
  bool enclose = arg.empty() || arg.find_first_of(" \t") != std::string::npos;
  if (enclose) line->push_back('"');
  size_t backslashes = 0;
  for (char c : arg) {
    if (c == '\\') {
      ++backslashes;
    } else {
      if (c == '"') {
        line->append(backslashes + 1, '\\');
      }
      backslashes = 0;
    }
    line->push_back(c);
  }
  if (enclose) {
    line->append(backslashes, '\\');
    line->push_back('"');
  }
}

bool build_command_line(const char* interpreter, const char* program, const std::vector<std::string>& argv,
                        std::string* line) {
  line->clear();
  size_t first = 0;
  if (interpreter != nullptr) {
    line->append(interpreter);
    line->push_back(' ');
    // A path with blanks would split into several words; "-c" never does.
    append_quoted_argument(line, program);
    if (std::strcmp(program, "-c") != 0) first = 1;
    if (first < argv.size()) line->push_back(' ');
  }
  for (size_t index = first; index < argv.size(); ++index) {
    if (index != first) line->push_back(' ');
    append_quoted_argument(line, argv[index]);
  }
  if (line->size() + 1 >= command_line_limit) {
    std::fprintf(stderr, "ERROR: command line length %u >= 8K limit:\n%s\n",
                 static_cast<unsigned>(line->size() + 1), line->c_str());
    std::fflush(stderr);
    return false;
  }
  return true;
}

}  // namespace platform
