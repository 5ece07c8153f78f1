// Crash report on POSIX: SIGSEGV, SIGBUS, SIGILL and SIGFPE are caught on an
// alternate stack (a stack overflow leaves no room on the normal one), the
// report is written with one write(2), and the process ends with 255.
#include "platform/crash_handler.h"
#include "platform/jobserver_semaphore.h"

#include <signal.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

const char* crash_program = "";
const unsigned* crash_debug_word = nullptr;
unsigned crash_verbose_bit = 0;
void* alternate_stack = nullptr;  // lives for the whole run

void on_crash(int signal_number, siginfo_t* info, void*) {
  char buffer[1024];
  const void* address = info != nullptr ? info->si_addr : nullptr;
  unsigned long flags = info != nullptr ? static_cast<unsigned long>(info->si_code) : 0;
  bool verbose = crash_debug_word != nullptr && (*crash_debug_word & crash_verbose_bit) != 0;
  unsigned length = verbose
                        ? format_crash_report_verbose(buffer, sizeof buffer, crash_program,
                                                      static_cast<unsigned long>(signal_number), flags, address)
                        : format_crash_report(buffer, sizeof buffer, crash_program,
                                              static_cast<unsigned long>(signal_number), address);
  ssize_t written = write(STDERR_FILENO, buffer, length);
  (void)written;
  sem_give_back_at_once();  // the FIFO of a dead run would only litter the private directory
  _exit(255);
}

}  // namespace

void install_crash_handler(const char* program_text, const unsigned* debug_word, unsigned verbose_bit) {
  crash_program = program_text != nullptr ? program_text : "";
  crash_debug_word = debug_word;
  crash_verbose_bit = verbose_bit;

  // The alternate stack lives for the whole run; SIGSTKSZ is not a constant
  // on every libc, so the size is taken at run time.
  size_t stack_size = static_cast<size_t>(SIGSTKSZ < 65536 ? 65536 : SIGSTKSZ);
  if (alternate_stack == nullptr) alternate_stack = std::malloc(stack_size);
  stack_t alternate{};
  alternate.ss_sp = alternate_stack;
  alternate.ss_size = stack_size;
  bool have_stack = alternate.ss_sp != nullptr && sigaltstack(&alternate, nullptr) == 0;

  struct sigaction action {};
  action.sa_sigaction = on_crash;
  action.sa_flags = SA_SIGINFO | (have_stack ? SA_ONSTACK : 0);
  sigemptyset(&action.sa_mask);
  static const int crash_signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE};
  for (int signal_number : crash_signals) sigaction(signal_number, &action, nullptr);
}

}  // namespace platform
