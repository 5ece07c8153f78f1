/*
 * Prints one line; GREETING fills a %s, so it must be a string.
 */
#include <stdio.h>

#include "greet.h"

void greet(const char* name) { printf("%s, %s!\n", GREETING, name); }
