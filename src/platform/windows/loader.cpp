// Shared objects on Windows.  The program's module opens, but loading other
// libraries waits for the export of the extension interface from the
// executable; until then every load fails with a plain text.
#include "platform/loader.h"

#include <windows.h>

namespace platform {

struct library {
  HMODULE module = nullptr;
};

namespace {

const char* const not_supported = "loading objects is not yet supported on this platform";

}  // namespace

library* open_program_module(std::string*) { return new library{GetModuleHandleA(nullptr)}; }

void* find_program_symbol(library*, const char*) { return nullptr; }

library* open_library(const char*, std::string* error) {
  error->assign(not_supported);
  return nullptr;
}

void* find_library_symbol(library*, const char*, std::string* error) {
  error->assign(not_supported);
  return nullptr;
}

bool close_library(library* lib, std::string*) {
  delete lib;
  return true;
}

}  // namespace platform
