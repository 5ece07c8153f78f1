// The -l limit.  The system's load average lags behind the jobs just started,
// so every start counts 0.25 for the rest of its second, and a quarter of the
// previous second's starts carries over.
#include <cstdio>

#include "exec/jobs.h"
#include "platform/load_average.h"
#include "run/settings.h"

namespace exec {

namespace {

unsigned jobs_this_second = 0;
double load_carry = 0;
long long last_second_seen = 0;

}  // namespace

void count_started_process() { ++jobs_this_second; }

bool load_limit_reached() {
  if (process_table_full()) return true;
  if (run::settings.max_load < 0) return false;
  double load = platform::load_average();
  long long now = platform::now_seconds();
  if (now > last_second_seen) {
    load_carry = now == last_second_seen + 1 ? 0.25 * jobs_this_second : 0.0;
    jobs_this_second = 0;
    last_second_seen = now;
  }
  double guess = load + 0.25 * (jobs_this_second + load_carry);
  if ((run::settings.debug_mask & run::debug_jobs) != 0) {
    std::printf("Estimated system load = %f (actual = %f) (max requested = %f)\n", guess, load,
                run::settings.max_load);
    std::fflush(stdout);
  }
  return guess >= run::settings.max_load;
}

}  // namespace exec
