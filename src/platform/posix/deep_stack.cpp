// The deep stack's thread on POSIX: a mapping reserved without taking memory
// (pages come as the stack grows into them), whose lowest page is kept
// inaccessible so that an overflow still faults.
#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

#include "platform/deep_stack.h"

namespace platform {

namespace {

constexpr size_t deep_stack_size = size_t{1} << 30;

void* run_serve(void* serve) {
  reinterpret_cast<void (*)()>(serve)();
  return nullptr;
}

}  // namespace

bool start_deep_thread(void (*serve)()) {
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* stack = mmap(nullptr, deep_stack_size, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  if (stack == MAP_FAILED) return false;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) {
    munmap(stack, deep_stack_size);
    return false;
  }
  pthread_t thread;
  const bool started = mprotect(stack, page, PROT_NONE) == 0 &&
                       pthread_attr_setstack(&attributes, stack, deep_stack_size) == 0 &&
                       pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED) == 0 &&
                       pthread_create(&thread, &attributes, run_serve, reinterpret_cast<void*>(serve)) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) munmap(stack, deep_stack_size);
  return started;
}

}  // namespace platform
