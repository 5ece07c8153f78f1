// Background threads on POSIX: detached pthreads that start with every
// signal blocked, so the handlers keep running on the main thread.
#include "platform/background_thread.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

namespace platform {

namespace {

struct thread_start {
  void (*work)(void*);
  void* argument;
};

void* run_thread(void* raw) {
  thread_start start = *static_cast<thread_start*>(raw);
  delete static_cast<thread_start*>(raw);
  start.work(start.argument);
  return nullptr;
}

}  // namespace

bool start_background_thread(void (*work)(void*), void* argument) {
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return false;
  pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
  // The new thread inherits the mask in force when it is created.
  sigset_t all, before;
  sigfillset(&all);
  pthread_sigmask(SIG_SETMASK, &all, &before);
  thread_start* start = new thread_start{work, argument};
  pthread_t thread;
  const bool started = pthread_create(&thread, &attributes, run_thread, start) == 0;
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  pthread_attr_destroy(&attributes);
  if (!started) delete start;
  return started;
}

unsigned processor_count() {
  long count = sysconf(_SC_NPROCESSORS_ONLN);
  return count > 0 ? static_cast<unsigned>(count) : 1;
}

}  // namespace platform
