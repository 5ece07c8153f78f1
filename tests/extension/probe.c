/* A test object with one setup function per way a setup can behave; the
 * end-to-end cases choose one with load ./probe.so(SYMBOL). */
#include <stdio.h>
#include <string.h>

#include <qormake/qormake.h>

/* $(probe-args A,B): the argument count and each argument in brackets. */
static char* probe_args(const char* name, unsigned int argc, char** argv) {
  size_t length = 16;
  unsigned int i;
  char* result;
  (void)name;
  for (i = 0; i < argc; ++i) length += strlen(argv[i]) + 2;
  result = qor_alloc(length);
  sprintf(result, "%u:", argc);
  for (i = 0; i < argc; ++i) {
    strcat(result, "[");
    strcat(result, argv[i]);
    strcat(result, "]");
  }
  return result;
}

static char* fixed_text(const char* name, unsigned int argc, char** argv) {
  char* result = qor_alloc(strlen(name) + sizeof "probe ");
  (void)argc;
  (void)argv;
  strcpy(result, "probe ");
  strcat(result, name);
  return result;
}

/* The default setup: adds probe-args (at most two arguments). */
QOR_EXPORT int probe_qor_setup(const qor_source_loc* loc) {
  (void)loc;
  qor_add_function("probe-args", probe_args, 0, 2, QOR_FUNC_DEFAULT);
  return 1;
}

/* A setup that fails. */
QOR_EXPORT int probe_zero_setup(const qor_source_loc* loc) {
  (void)loc;
  return 0;
}

/* A setup that loads but asks not to be listed or remade. */
QOR_EXPORT int probe_unlisted_setup(const qor_source_loc* loc) {
  qor_eval("PROBE_SETUPS += unlisted", loc);
  return -1;
}

/* Adds a function whose name is 300 characters long. */
QOR_EXPORT int probe_long_name_setup(const qor_source_loc* loc) {
  char name[301];
  (void)loc;
  memset(name, 'n', 300);
  name[300] = '\0';
  qor_add_function(name, fixed_text, 0, 0, QOR_FUNC_DEFAULT);
  return 1;
}

/* Replaces the built-in subst. */
QOR_EXPORT int probe_builtin_setup(const qor_source_loc* loc) {
  (void)loc;
  qor_add_function("subst", fixed_text, 0, 0, QOR_FUNC_DEFAULT);
  return 1;
}

/* Stands in for a newer build of the example: copied to ext.so, it adds
 * the function rebuilt. */
QOR_EXPORT int ext_qor_setup(const qor_source_loc* loc) {
  (void)loc;
  qor_add_function("rebuilt", fixed_text, 0, 1, QOR_FUNC_DEFAULT);
  return 1;
}
