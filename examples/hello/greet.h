/*
 * Gives callers and the definition one prototype to be checked against.
 */
#ifndef GREET_H
#define GREET_H

void greet(const char* who);

#endif
