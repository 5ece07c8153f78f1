/*
 * Hands out GREET_VERSION, which must therefore convert to a const char pointer.
 */
#include "version.h"

const char* greet_version(void) { return GREET_VERSION; }
