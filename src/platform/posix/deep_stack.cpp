// The deep stack on POSIX: a mapping reserved without committing memory
// (pages are taken only as the stack grows into them), its lowest page kept
// inaccessible so that an overflow still faults, given to a thread of its own.
#include "platform/deep_stack.h"

#include <pthread.h>
#include <signal.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>

namespace platform {

namespace {

constexpr size_t deep_stack_size = size_t{1} << 30;

struct deep_start {
  void (*work)(void*);
  void* argument;
};

void* run_deep(void* raw) {
  const deep_start* start = static_cast<const deep_start*>(raw);
  start->work(start->argument);
  return nullptr;
}

}  // namespace

void run_on_deep_stack(void (*work)(void*), void* argument) {
  deep_start start{work, argument};
  const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
  void* stack = mmap(nullptr, deep_stack_size, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_STACK, -1, 0);
  pthread_attr_t attributes;
  if (stack == MAP_FAILED) {
    work(argument);
    return;
  }
  pthread_t thread;
  const bool started = mprotect(stack, page, PROT_NONE) == 0 && pthread_attr_init(&attributes) == 0 &&
                       pthread_attr_setstack(&attributes, stack, deep_stack_size) == 0 &&
                       pthread_create(&thread, &attributes, run_deep, &start) == 0;
  if (!started) {
    munmap(stack, deep_stack_size);
    work(argument);
    return;
  }
  pthread_attr_destroy(&attributes);
  // Every signal goes to the running thread; this one only waits for it.
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, nullptr);
  pthread_join(thread, nullptr);
}

}  // namespace platform
