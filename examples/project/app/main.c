/*
 * Greets the first argument, or "world" without one, then prints the version.
 */
#include <stdio.h>

#include "greet.h"

int main(int argc, char** argv) {
  greet(argc > 1 ? argv[1] : "world");
  printf("version %s\n", greet_version());
  return 0;
}
