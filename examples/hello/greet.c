/*
 * Writes one greeting line to standard output; who must be a NUL-terminated string.
 */
#include <stdio.h>

#include "greet.h"

void greet(const char* who) { printf("Hello from %s\n", who); }
