// Matching one name against a shell wildcard pattern (*, ?, [...]), with the
// usual options for file names.
#pragma once

namespace core {

enum : int {
  fnm_no_escape = 1,  // a backslash is an ordinary character
  fnm_pathname = 2,   // a '/' is matched only by a '/' in the pattern
  fnm_period = 4,     // a leading '.' is matched only by a '.' in the pattern
};

enum : int { fnm_match = 0, fnm_no_match = 1 };

// fnm_match when `text` matches `pattern` under `flags`, else fnm_no_match.
// A '[' without its closing ']' stands for itself.
int fnmatch(const char* pattern, const char* text, int flags);

}  // namespace core
