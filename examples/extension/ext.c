/* A qormake extension that adds two makefile functions:
 *
 *   $(hello NAME)             "Hello, NAME!"; exactly one argument
 *   $(join-with SEP,WORD...)  the words joined by SEP; one or more arguments,
 *                             handed over as written and expanded here
 *
 * Its setup function also sets the variable EXT_SETUP.  Build it against the
 * installed header and load it from a makefile:
 *
 *   cc -shared -fPIC -I<prefix>/include -o ext.so ext.c
 *   load ./ext.so            (calls ext_qor_setup)
 *   load ./ext.so(custom_setup)
 */
#include <string.h>

#include <qormake/qormake.h>

static char* hello(const char* name, unsigned int argc, char** argv) {
  size_t length = strlen(argv[0]);
  char* result = qor_alloc(length + sizeof "Hello, !");
  (void)name;
  (void)argc;
  memcpy(result, "Hello, ", 7);
  memcpy(result + 7, argv[0], length);
  strcpy(result + 7 + length, "!");
  return result;
}

static char* join_with(const char* name, unsigned int argc, char** argv) {
  char* separator = qor_expand(argv[0]);
  size_t separator_length = strlen(separator);
  char* result = NULL;
  size_t length = 0;
  unsigned int i;
  (void)name;
  for (i = 1; i < argc; ++i) {
    char* word = qor_expand(argv[i]);
    size_t word_length = strlen(word);
    size_t needed = length + (i > 1 ? separator_length : 0) + word_length + 1;
    char* grown = qor_alloc(needed);
    if (result != NULL) {
      memcpy(grown, result, length);
      qor_free(result);
    }
    result = grown;
    if (i > 1) {
      memcpy(result + length, separator, separator_length);
      length += separator_length;
    }
    memcpy(result + length, word, word_length + 1);
    length += word_length;
    qor_free(word);
  }
  qor_free(separator);
  return result; /* null (an empty result) without words */
}

static int setup(const qor_source_loc* loc, const char* assignment) {
  qor_add_function("hello", hello, 1, 1, QOR_FUNC_DEFAULT);
  qor_add_function("join-with", join_with, 1, 0, QOR_FUNC_NOEXPAND);
  qor_eval(assignment, loc);
  return 1;
}

/* The default setup function of ext.so. */
QOR_EXPORT int ext_qor_setup(const qor_source_loc* loc) { return setup(loc, "EXT_SETUP += ext_qor_setup"); }

/* The same, chosen with load ./ext.so(custom_setup). */
QOR_EXPORT int custom_setup(const qor_source_loc* loc) { return setup(loc, "EXT_SETUP += custom_setup"); }
