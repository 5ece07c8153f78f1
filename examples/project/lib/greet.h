/*
 * Declares the greeting call and the version query for programs linking them.
 */
#ifndef GREET_H
#define GREET_H
void greet(const char* name);
const char* greet_version(void);
#endif
