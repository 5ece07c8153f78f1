// Batch files and the list of those not yet removed.  The list is read by
// the last-resort clean-up of a second interrupt, which may break in at any
// point: an entry is filled before it is linked in or marked live, and it is
// never freed, only reused for a later file (the entries needed are about as
// many as commands that run at the same time).
#include "exec/batch_file.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/alloc.h"
#include "platform/batch_file.h"
#include "platform/error_text.h"
#include "platform/process.h"
#include "run/messages.h"
#include "run/settings.h"

namespace exec {

namespace {

struct live_entry {
  live_entry* next;
  volatile std::sig_atomic_t live;
  size_t capacity;
  char* path;
};

live_entry* volatile live_entries = nullptr;

void remember(const std::string& path) {
  for (live_entry* entry = live_entries; entry != nullptr; entry = entry->next) {
    if (entry->live == 0 && entry->capacity > path.size()) {
      std::memcpy(entry->path, path.c_str(), path.size() + 1);
      entry->live = 1;
      return;
    }
  }
  auto* entry = static_cast<live_entry*>(core::alloc_or_die(sizeof(live_entry)));
  entry->capacity = path.size() + 1;
  entry->path = static_cast<char*>(core::alloc_or_die(entry->capacity));
  std::memcpy(entry->path, path.c_str(), entry->capacity);
  entry->live = 1;
  entry->next = live_entries;
  live_entries = entry;
}

}  // namespace

std::string create_batch_file(const std::string& body) {
  std::string base = "make" + std::to_string(platform::current_process_id());
  std::string path;
  std::string error;
  FILE* stream = platform::new_temp_batch_file(base.c_str(), &path, &error);
  if (stream == nullptr) {
    if (error.empty()) run::msg_fatal(nullptr, "Cannot create a temporary file\n");
    run::msg_fatal(nullptr, "%s", error.c_str());
  }
  remember(path);
  if ((run::settings.debug_mask & run::debug_jobs) != 0) {
    std::printf("Creating temporary batch file %s\n", path.c_str());
    std::fflush(stdout);
  }
  bool written = std::fputs("@echo off\n", stream) >= 0 && std::fputs(body.c_str(), stream) >= 0;
  written = std::fclose(stream) == 0 && written;
  if (!written) {
    // A batch file cut short would run only part of the command.
    int saved = errno;
    delete_batch_file(path);
    run::msg_fatal(nullptr, "write: %s: %s", path.c_str(), platform::errno_text(saved));
  }
  return path;
}

int delete_batch_file(const std::string& path) {
  int result = platform::remove_file(path.c_str()) == 0 ? 0 : errno;
  for (live_entry* entry = live_entries; entry != nullptr; entry = entry->next) {
    if (entry->live != 0 && path == entry->path) {
      entry->live = 0;
      break;
    }
  }
  return result;
}

void delete_live_batch_files() {
  for (live_entry* entry = live_entries; entry != nullptr; entry = entry->next) {
    if (entry->live != 0) {
      platform::remove_file(entry->path);
      entry->live = 0;
    }
  }
}

}  // namespace exec
