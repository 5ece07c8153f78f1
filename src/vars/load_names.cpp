// Load names: "FILE(SYMBOL)" and the default setup symbol of a file.
#include "vars/load_names_internal.h"

#include <cstring>

#include "core/char_class.h"
#include "platform/drive_letters.h"
#include "platform/paths.h"

namespace vars {

namespace {

bool is_symbol_char(char c) { return core::is_alnum(c) || c == '_'; }

// Where the base name of `file` starts.  Past the last '/'; where '\' also
// separates, past the first '\' after that '/' (or, without any '/', past the
// last '\'); where drive letters exist, past a ':' right after the separator.
const char* base_name_start(const char* file) {
  const bool backslash = platform::is_dir_separator('\\');
  const char* separator = std::strrchr(file, '/');
  if (backslash) {
    if (separator != nullptr) {
      if (const char* after = std::strchr(separator, '\\')) separator = after;
    } else {
      separator = std::strrchr(file, '\\');
    }
  }
  if (separator == nullptr) return file;
  const char* base = separator + 1;
  if (*base == ':' && platform::has_drive_letters()) ++base;
  return base;
}

}  // namespace

load_request split_load_name(const char* name) {
  load_request request;
  const char* open = std::strchr(name, '(');
  size_t length = std::strlen(name);
  if (open != nullptr && length > 0 && name[length - 1] == ')' && name + length - 1 > open) {
    request.file.assign(name, open);
    request.symbol.assign(open + 1, name + length - 1);
    request.empty_symbol = request.symbol.empty();
  } else {
    request.file = name;
  }
  return request;
}

std::string default_setup_symbol(const char* file) {
  const char* base = base_name_start(file);
  const char* end = base;
  while (is_symbol_char(*end)) ++end;
  std::string symbol(base, end);
  symbol += "_qor_setup";
  return symbol;
}

}  // namespace vars
