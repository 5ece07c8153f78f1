// The environment fixtures for the POSIX build.
#include <cstdlib>
#include <ctime>

#include "scratch.h"

namespace test_support {

void set_env(const char* name, const char* value) {
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
}

void use_utc_time() {
  set_env("TZ", "UTC");
  tzset();
}

}  // namespace test_support
