// The deep stack's one thread, alike on every system: it serves one call at a
// time while the caller waits for its end.  Each system's layer only starts
// it on its reserved stack (start_deep_thread).
#include "platform/deep_stack.h"

#include <condition_variable>
#include <mutex>

namespace platform {

namespace {

struct deep_worker {
  std::mutex lock;
  std::condition_variable wake;
  void (*work)(void*) = nullptr;  // the call waiting to run, or null
  void* argument = nullptr;
  bool done = false;  // the last call handed over has returned
  bool tried = false;
  bool running = false;  // the thread started
};

// Never destroyed: the run may end inside a call, with the caller waiting.
deep_worker& worker = *new deep_worker;
thread_local bool on_deep_stack = false;

void serve() {
  on_deep_stack = true;
  std::unique_lock<std::mutex> hold(worker.lock);
  for (;;) {
    worker.wake.wait(hold, [] { return worker.work != nullptr; });
    void (*work)(void*) = worker.work;
    void* argument = worker.argument;
    hold.unlock();
    work(argument);
    hold.lock();
    worker.work = nullptr;
    worker.done = true;
    worker.wake.notify_all();
  }
}

}  // namespace

void run_on_deep_stack(void (*work)(void*), void* argument) {
  if (on_deep_stack) {
    work(argument);
    return;
  }
  if (!worker.tried) {
    worker.tried = true;
    worker.running = start_deep_thread(serve);
  }
  if (!worker.running) {
    work(argument);
    return;
  }
  std::unique_lock<std::mutex> hold(worker.lock);
  worker.work = work;
  worker.argument = argument;
  worker.done = false;
  worker.wake.notify_all();
  worker.wake.wait(hold, [] { return worker.done; });
}

}  // namespace platform
