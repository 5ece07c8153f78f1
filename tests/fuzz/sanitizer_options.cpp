// Run-time options of the fuzz targets' sanitizers.
//
// Leak detection is off: a run that a fatal error ends skips the frees of
// the frames it leaves (the resets between inputs give back everything else),
// and the fork mode of the fuzz runs restarts the process now and then.
//
// Memory is bounded as on a system without overcommit: a single block over
// 128 MB is refused (malloc returns null), so an input that makes the
// expansion grow without bound (doubling a text at each level of a $(call)
// recursion) ends through the program's own "virtual memory exhausted"
// before libFuzzer's -rss_limit_mb of 1024 is reached.  A smaller quarantine
// than the default 256 MB leaves that room to the program.
extern "C" const char* __asan_default_options() {
  return "detect_leaks=0:quarantine_size_mb=64:allocator_may_return_null=1:max_allocation_size_mb=128";
}

extern "C" const char* __ubsan_default_options() { return "print_stacktrace=1"; }
