// Crash report on Windows: the unhandled-exception filter.
#include "platform/crash_handler.h"

#include <windows.h>

namespace platform {
namespace {

const unsigned* crash_debug_word = nullptr;
unsigned crash_verbose_bit = 0;

// The program text is the first space-separated token of the command line,
// copied out into `buffer` (cut to its capacity).
const char* program_from_command_line(char* buffer, unsigned capacity) {
  const char* line = GetCommandLineA();
  unsigned n = 0;
  while (line != nullptr && line[n] != '\0' && line[n] != ' ' && n + 1 < capacity) {
    buffer[n] = line[n];
    ++n;
  }
  buffer[n] = '\0';
  return buffer;
}

// Outside the stack: after a stack overflow the filter runs on the few pages
// the system keeps in reserve.
char program[1024];
char buffer[1024];

LONG WINAPI crash_filter(EXCEPTION_POINTERS* exception) {
  const EXCEPTION_RECORD* record = exception->ExceptionRecord;
  program_from_command_line(program, sizeof program);
  unsigned long code = record->ExceptionCode;
  bool verbose = crash_debug_word != nullptr && (*crash_debug_word & crash_verbose_bit) != 0;
  unsigned length;
  if (!verbose) {
    length = format_crash_report(buffer, sizeof buffer, program, code, record->ExceptionAddress);
  } else {
    length = format_crash_report_verbose(buffer, sizeof buffer, program, code, record->ExceptionFlags,
                                         record->ExceptionAddress);
    if (code == EXCEPTION_ACCESS_VIOLATION && record->NumberParameters >= 2) {
      length = append_access_violation(buffer, sizeof buffer, length, record->ExceptionInformation[0] != 0,
                                       reinterpret_cast<const void*>(record->ExceptionInformation[1]));
    }
  }
  DWORD written = 0;
  WriteFile(GetStdHandle(STD_ERROR_HANDLE), buffer, length, &written, nullptr);
  ExitProcess(255);
}

}  // namespace

void install_crash_handler(const char*, const unsigned* debug_word, unsigned verbose_bit) {
  crash_debug_word = debug_word;
  crash_verbose_bit = verbose_bit;
  SetUnhandledExceptionFilter(crash_filter);
}

}  // namespace platform
