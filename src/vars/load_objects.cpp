// Loading objects: the already-loaded test, opening the object ("./" first
// for a bare name), calling its setup function, and closing it again.
#include "vars/load_objects.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "core/string_cache.h"
#include "platform/loader.h"
#include "platform/paths.h"
#include "qormake/qormake.h"
#include "run/fs_changes.h"
#include "run/settings.h"
#include "vars/expand.h"
#include "vars/function_table.h"
#include "vars/load_names_internal.h"
#include "vars/variables.h"

namespace vars {

loaded_object* loaded_objects = nullptr;

namespace {

// Opened on the first load and kept for the run.
platform::library* program_handle = nullptr;
// The object whose setup function runs now (null: none, or the program's own).
loaded_object* object_in_setup = nullptr;

// True when `file` is one of the words of .LOADED.
bool already_loaded(const char* file) {
  size_t length = std::strlen(file);
  if (length == 0) return false;
  char* loaded = expand_alloc("$(.LOADED)", nullptr);
  bool found = false;
  for (const char* at = loaded; !found && (at = std::strstr(at, file)) != nullptr; ++at) {
    found = (at == loaded || at[-1] == ' ') && (at[length] == ' ' || at[length] == '\0');
  }
  std::free(loaded);
  return found;
}

bool has_separator(const char* file) {
  for (const char* at = file; *at != '\0'; ++at) {
    if (platform::is_dir_separator(*at)) return true;
  }
  return false;
}

// Opens `file`: a bare name is tried in the working directory first, since
// the system's own search would never look there.
platform::library* open_object_library(const char* file, std::string* error) {
  if (has_separator(file)) return platform::open_library(file, error);
  std::string local = std::string("./") + file;
  platform::library* lib = platform::open_library(local.c_str(), error);
  if (lib != nullptr) return lib;
  // A file that is here but will not load is the one meant: its reason is
  // the one to give, not that the system's search found nothing.
  std::string local_error = *error;
  lib = platform::open_library(file, error);
  if (lib == nullptr && platform::path_exists(local.c_str())) *error = local_error;
  return lib;
}

// The setup function of `file` named `symbol`, from the program itself or
// from the opened object (then recorded in *object); null when the object
// cannot be opened.
void* open_object(const run::source_loc* loc, bool no_error, const char* file, const char* symbol,
                  loaded_object** object) {
  std::string error;
  if (program_handle == nullptr) {
    program_handle = platform::open_program_module(&error);
    if (program_handle == nullptr) {
      run::msg_fatal(loc, "Failed to open global symbol table: %s", error.c_str());
    }
  }
  *object = nullptr;
  if (void* own = platform::find_program_symbol(program_handle, symbol)) return own;

  platform::library* lib = open_object_library(file, &error);
  if (lib == nullptr) {
    if (!no_error) {
      run::msg_error(loc, "%s", error.c_str());
    } else if (run::settings.debug_mask & run::debug_basic) {
      std::printf("%s\n", error.c_str());
      std::fflush(stdout);
    }
    return nullptr;
  }
  void* setup = platform::find_library_symbol(lib, symbol, &error);
  if (setup == nullptr) {
    run::msg_fatal(loc, "Failed to load symbol %s from %s: %s", symbol, file, error.c_str());
  }
  loaded_object* fresh = new loaded_object;
  fresh->name = core::strdup_or_die(file);
  fresh->handle = lib;
  fresh->next = loaded_objects;
  loaded_objects = fresh;
  *object = fresh;
  return setup;
}

int run_setup(const run::source_loc* loc, void* setup, loaded_object* object) {
  qor_source_loc where{nullptr, 0};
  if (loc != nullptr) where = {loc->file, loc->line};
  loaded_object* outer = object_in_setup;  // a setup may itself load objects
  object_in_setup = object;
  int result = reinterpret_cast<qor_setup_function>(setup)(&where);
  run::note_fs_change();  // foreign code may have made or removed files
  object_in_setup = outer;
  return result;
}

// Forgets the handlers of the object's functions before its code goes away:
// a later call then stops with a message instead of jumping into nothing.
void close_object(loaded_object* object) {
  for (function_entry* entry : object->functions) entry->handler.loaded = nullptr;
  object->functions.clear();
  std::string error;
  if (!platform::close_library(object->handle, &error)) {
    run::msg_error(nullptr, "dlclose: %s: %s", object->name, error.c_str());
  }
  object->handle = nullptr;
}

}  // namespace

int load_object_file(const run::source_loc* loc, const char** name, bool no_error) {
  load_request request = split_load_name(*name);
  if (request.empty_symbol) {
    run::msg_fatal(loc, "Empty symbol name for load: %s", *name);
  }
  const char* file = core::intern_string(request.file.c_str());
  *name = file;
  if (already_loaded(file)) return 1;
  std::string symbol = request.symbol.empty() ? default_setup_symbol(file) : request.symbol;

  if (run::settings.debug_mask & run::debug_verbose) {
    std::printf("Loading symbol %s from %s\n", symbol.c_str(), file);
    std::fflush(stdout);
  }
  loaded_object* object;
  void* setup = open_object(loc, no_error, file, symbol.c_str(), &object);
  if (setup == nullptr) return 0;
  int result = run_setup(loc, setup, object);
  if (result > 0) assign_var(loc, ".LOADED", file, origin_default, flavor_append, false);
  return result;
}

void unload_object_file(const char* name) {
  for (loaded_object* object = loaded_objects; object != nullptr; object = object->next) {
    if (object->handle != nullptr && std::strcmp(object->name, name) == 0) {
      close_object(object);
      return;
    }
  }
}

void note_loaded_function(function_entry* entry) {
  if (object_in_setup != nullptr) object_in_setup->functions.push_back(entry);
}

void reset_loaded_objects_for_tests() {
  while (loaded_objects != nullptr) {
    loaded_object* object = loaded_objects;
    loaded_objects = object->next;
    if (object->handle != nullptr) close_object(object);
    std::free(const_cast<char*>(object->name));
    delete object;
  }
  object_in_setup = nullptr;
}

}  // namespace vars
