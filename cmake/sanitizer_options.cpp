// Default run-time options of the sanitizer builds (preset asan), linked into
// the program and the unit-test binary only when QORMAKE_SANITIZE is on.
//
// Leak detection is off: records that live for the run (files, interned names,
// rules, variable sets) are never freed by design, so every run would report
// them.  An allocation that cannot be had returns null, as on a system
// without overcommit, so the program's own "virtual memory exhausted" path
// is what runs (and is tested). Memory errors and undefined behaviour still stop the process, with an
// exit status (99) that no documented outcome uses, so a case expecting 1 or 2
// cannot pass by accident.

// The run-times look these up by name; nothing else declares them.
extern "C" const char* __asan_default_options();
extern "C" const char* __ubsan_default_options();

extern "C" const char* __asan_default_options() {
  return "detect_leaks=0:allocator_may_return_null=1:exitcode=99";
}

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1:exitcode=99"; }
