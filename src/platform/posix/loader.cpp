// Shared objects on POSIX: dlopen, dlsym, dlclose.  dlerror is read exactly
// once, right after the call that failed, because reading it clears it.
#include "platform/loader.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstring>

#include "platform/confinement.h"

namespace platform {

struct library {
  void* handle = nullptr;
};

namespace {

void take_error(std::string* error) {
  const char* text = dlerror();
  error->assign(text != nullptr ? text : "unknown dynamic loader error");
}

// Base address of the executable: this code is linked into it.
void* executable_base() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&executable_base), &info) == 0) return nullptr;
  return info.dli_fbase;
}

}  // namespace

library* open_program_module(std::string* error) {
  void* handle = dlopen(nullptr, RTLD_LAZY | RTLD_GLOBAL);
  if (handle == nullptr) {
    take_error(error);
    return nullptr;
  }
  return new library{handle};
}

// The program's handle also sees every object opened with RTLD_GLOBAL: after
// `load a/ext.so`, a/ext.so's setup would pass for the program's own and
// `load b/ext.so` would call it again instead of opening b.  Only a symbol
// that lies in the executable itself counts.
void* find_program_symbol(library* program, const char* symbol) {
  void* address = dlsym(program->handle, symbol);
  if (address == nullptr) {
    dlerror();  // a missing symbol is an answer here, not an error to keep
    return nullptr;
  }
  Dl_info info;
  if (dladdr(address, &info) == 0 || info.dli_fbase != executable_base()) return nullptr;
  return address;
}

library* open_library(const char* name, std::string* error) {
  if (!may_load_library()) {
    *error = std::strerror(errno);
    return nullptr;
  }
  void* handle = dlopen(name, RTLD_LAZY | RTLD_GLOBAL);
  if (handle == nullptr) {
    take_error(error);
    return nullptr;
  }
  return new library{handle};
}

void* find_library_symbol(library* lib, const char* symbol, std::string* error) {
  dlerror();  // a symbol may legitimately be null; only dlerror tells
  void* address = dlsym(lib->handle, symbol);
  if (address == nullptr) take_error(error);
  return address;
}

bool close_library(library* lib, std::string* error) {
  bool closed = dlclose(lib->handle) == 0;
  if (!closed) take_error(error);
  delete lib;
  return closed;
}

}  // namespace platform
