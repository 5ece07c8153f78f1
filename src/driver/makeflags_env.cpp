// decode_env_switches: the value of MAKEFLAGS (or QORMAKEFLAGS) split into
// words and decoded like a command line, quietly.
#include <string>
#include <vector>

#include "core/char_class.h"
#include "core/text.h"
#include "driver/options.h"
#include "vars/expand.h"

namespace driver {

namespace {

// Words at runs of blanks; a backslash makes the next character plain (so
// "a\ b" is one word), a final lone backslash stays.  Trailing blanks leave
// one empty final word.
std::vector<std::string> split_flag_words(const char* text) {
  std::vector<std::string> words(1);
  for (const char* p = text; *p != '\0'; ++p) {
    if (*p == '\\' && p[1] != '\0') {
      words.back() += *++p;
    } else if (core::is_blank(*p)) {
      p = core::skip_blanks(p) - 1;
      words.emplace_back();
    } else {
      words.back() += *p;
    }
  }
  return words;
}

}  // namespace

void decode_env_switches(const char* name, size_t length) {
  std::string reference = "$(";
  reference.append(name, length);
  reference += ')';
  const char* value = core::skip_blanks(vars::expand_text(reference.c_str()));
  if (*value == '\0') return;
  std::vector<std::string> words = split_flag_words(value);

  // Grouped letters come without their dash ("ks"); an assignment alone does not.
  if (words[0][0] != '-' && words[0].find('=') == std::string::npos) words[0].insert(0, 1, '-');
  std::vector<const char*> argv;
  argv.reserve(words.size() + 2);
  argv.push_back(nullptr);
  for (const std::string& word : words) argv.push_back(word.c_str());
  argv.push_back(nullptr);
  decode_switches(static_cast<int>(words.size() + 1), argv.data(), true);
}

}  // namespace driver
