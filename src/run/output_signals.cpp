// Texts for signal numbers, as shown when a job ends by a signal.
#include <csignal>
#include <cstdio>
#include <cstring>

#include "platform/error_text.h"
#include "run/messages.h"
#include "run/output_buffer.h"

namespace run {

namespace {

constexpr int last_listed_signal = 22;
// The table is indexed by this platform's numbers for the six standard
// signals, so a text always names the signal that really ended the job.
static_assert(SIGINT <= last_listed_signal && SIGILL <= last_listed_signal && SIGFPE <= last_listed_signal &&
              SIGSEGV <= last_listed_signal && SIGTERM <= last_listed_signal && SIGABRT <= last_listed_signal);

const char* signal_texts[last_listed_signal + 1];
// "Signal " and up to 20 digits with a sign.
char numbered_signal[7 + 21 + 1];

void fill_signal_texts() {
  for (const char*& text : signal_texts) text = "unknown signal";
  signal_texts[SIGINT] = "Interrupt";
  signal_texts[SIGILL] = "Illegal Instruction";
  signal_texts[SIGFPE] = "Floating point exception";
  signal_texts[SIGSEGV] = "Segmentation fault";
  signal_texts[SIGTERM] = "Terminated";
  signal_texts[SIGABRT] = "Aborted";
  // The table above names only the signals every platform has; a job killed
  // by another one (SIGKILL, SIGPIPE, ...) must not read "unknown signal"
  // where the system can tell which it was.
  for (int number = 1; number <= last_listed_signal; ++number) {
    if (std::strcmp(signal_texts[number], "unknown signal") != 0) continue;
    if (const char* text = platform::signal_text(number)) signal_texts[number] = new_text_copy(text);
  }
}

}  // namespace

const char* signal_name(int number) {
  if (signal_texts[0] == nullptr) fill_signal_texts();
  if (number >= 0 && number <= last_listed_signal) return signal_texts[number];
  std::snprintf(numbered_signal, sizeof numbered_signal, "Signal %d", number);
  return numbered_signal;
}

}  // namespace run
