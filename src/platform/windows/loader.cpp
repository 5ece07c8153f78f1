// Shared objects on Windows: LoadLibraryA, GetProcAddress, FreeLibrary.
// Libraries resolve the extension interface from the program's own exports
// (the program is linked with an import library for them).
#include "platform/loader.h"

#include <windows.h>

#include <cerrno>
#include <cstring>

#include "platform/confinement.h"
#include "platform/windows/system_message.h"

namespace platform {

struct library {
  HMODULE module = nullptr;
};

namespace {

// The system's text for the failure just seen, without its line end.
void take_error(std::string* error) {
  DWORD code = GetLastError();
  if (!find_system_message(code, error))
    *error = "Error code " + std::to_string(static_cast<unsigned long>(code));
}

}  // namespace

library* open_program_module(std::string* error) {
  HMODULE module = GetModuleHandleA(nullptr);
  if (module == nullptr) {
    take_error(error);
    return nullptr;
  }
  return new library{module};
}

// Only what the program itself exports: the system has no global symbol
// space in which objects loaded earlier could pass for the program.
void* find_program_symbol(library* program, const char* symbol) {
  return reinterpret_cast<void*>(GetProcAddress(program->module, symbol));
}

library* open_library(const char* name, std::string* error) {
  if (!may_load_library()) {
    *error = std::strerror(errno);
    return nullptr;
  }
  std::string path = name;
  for (char& c : path) {
    if (c == '/') c = '\\';
  }
  // A library that is missing a library of its own fails with an error code
  // instead of stopping the run with a dialog box.
  DWORD previous_mode = 0;
  SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &previous_mode);
  HMODULE module = LoadLibraryA(path.c_str());
  DWORD code = GetLastError();
  SetThreadErrorMode(previous_mode, nullptr);
  if (module == nullptr) {
    SetLastError(code);
    take_error(error);
    return nullptr;
  }
  return new library{module};
}

void* find_library_symbol(library* lib, const char* symbol, std::string* error) {
  void* address = reinterpret_cast<void*>(GetProcAddress(lib->module, symbol));
  if (address == nullptr) take_error(error);
  return address;
}

bool close_library(library* lib, std::string* error) {
  bool closed = FreeLibrary(lib->module) != 0;
  if (!closed) take_error(error);
  delete lib;
  return closed;
}

}  // namespace platform
