/*
 * Prints a single greeting through greet and exits with status 0.
 */
#include "greet.h"

int main(void) {
  greet("qormake");
  return 0;
}
