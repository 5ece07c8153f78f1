
#include "driver/driver.h"
// The program's entry point: the whole run is the main sequence.

int main(int argc, char** argv) { driver::run_main_sequence(argc, argv); }
