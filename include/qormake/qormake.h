/* The interface qormake offers to objects it loads with the `load`
 * directive.  An object defines a setup function, by default named after its
 * file (ext.so: ext_qor_setup), which qormake calls once after loading it;
 * the setup function usually adds makefile functions with qor_add_function.
 * This header compiles as C and as C++. */
#ifndef QORMAKE_QORMAKE_H
#define QORMAKE_QORMAKE_H

/* Raised when this interface changes in a way that objects can see. */
#define QORMAKE_API_VERSION 1

/* qor_add_function flags. */
#define QOR_FUNC_DEFAULT 0  /* arguments are expanded before the handler runs */
#define QOR_FUNC_NOEXPAND 1 /* the handler gets the arguments as written */

#if defined(_WIN32)
#if defined(QORMAKE_BUILDING_PROGRAM)
#define QOR_API __declspec(dllexport)
#else
#define QOR_API __declspec(dllimport)
#endif
/* Put before a setup function so that qormake can find it. */
#define QOR_EXPORT __declspec(dllexport)
#else
#define QOR_API
#define QOR_EXPORT __attribute__((visibility("default")))
#endif

#include <stddef.h>

#ifdef __cplusplus
extern "C" {
#endif

/* Where the load directive or an evaluated text stands: the makefile's
 * name (null for none) and the line number. */
typedef struct qor_source_loc {
  const char* file;
  unsigned long line;
} qor_source_loc;

/* A setup function.  Its result: greater than 0, loaded (listed in
 * .LOADED and remade like a makefile when it has a rule); 0, the load
 * failed; -1, loaded but neither listed nor remade. */
typedef int (*qor_setup_function)(const qor_source_loc* loc);

/* The body of a function added with qor_add_function: gets the function's
 * name and its `argc` arguments (argv[argc] is null); returns a text from
 * qor_alloc, which qormake releases, or null for an empty result. */
typedef char* (*qor_function_handler)(const char* name, unsigned int argc, char** argv);

/* Adds the makefile function `name` (letters, digits, '-', '.', '_'; not
 * starting with '.'; at most 255 characters), replacing any function of
 * that name.  It takes `min_args` to `max_args` arguments (each at most 255;
 * max_args 0: no limit; the last argument takes the rest of the text, commas
 * included).  `flags`: QOR_FUNC_DEFAULT or QOR_FUNC_NOEXPAND.  Bad values end
 * the run with a message at the makefile line being read. */
QOR_API void qor_add_function(const char* name, qor_function_handler handler, unsigned int min_args,
                              unsigned int max_args, unsigned int flags);

/* `size` bytes from qormake's allocator; running out of memory ends the run. */
QOR_API void* qor_alloc(size_t size);

/* Releases memory from qor_alloc or qor_expand. */
QOR_API void qor_free(void* memory);

/* The expansion of `text` (variables and functions), to release with qor_free. */
QOR_API char* qor_expand(const char* text);

/* Reads `text` as makefile lines, as if they stood at `loc` (null: no location). */
QOR_API void qor_eval(const char* text, const qor_source_loc* loc);

#ifdef __cplusplus
}
#endif

#endif /* QORMAKE_QORMAKE_H */
