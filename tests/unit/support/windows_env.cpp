// The environment fixtures for the Windows build (the C run-time's copy of
// the environment, which getenv and the time functions read).
#include <cstdlib>
#include <ctime>

#include "scratch.h"

namespace test_support {

void set_env(const char* name, const char* value) {
  // An empty value removes the variable.
  _putenv_s(name, value != nullptr ? value : "");
}

void use_utc_time() {
  set_env("TZ", "UTC");
  _tzset();
}

}  // namespace test_support
