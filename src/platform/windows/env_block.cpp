// Environment blocks for Windows children: the strings are sorted as whole
// "NAME=value" texts, ASCII letters compared without case.
#include "platform/windows/env_block.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace platform {

namespace {

unsigned char lower(unsigned char c) { return c >= 'A' && c <= 'Z' ? static_cast<unsigned char>(c + 32) : c; }

bool before_ignoring_case(const char* left, const char* right) {
  for (;; ++left, ++right) {
    unsigned char a = lower(static_cast<unsigned char>(*left));
    unsigned char b = lower(static_cast<unsigned char>(*right));
    if (a != b) return a < b;
    if (a == '\0') return false;
  }
}

}  // namespace

void build_env_block(char* const* envp, std::string* block) {
  std::vector<const char*> strings;
  for (char* const* entry = envp; *entry != nullptr; ++entry) strings.push_back(*entry);
  std::stable_sort(strings.begin(), strings.end(), before_ignoring_case);
  block->clear();
  for (const char* text : strings) block->append(text, std::strlen(text) + 1);
  // An empty block still needs the two NULs that end one.
  if (strings.empty()) block->push_back('\0');
  block->push_back('\0');
}

}  // namespace platform
