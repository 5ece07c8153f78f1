// The built-in functions, grouped by the file that defines them, for the
// function table (no room but vars/ calls them).  Each func_ function
// appends its result at `output` and returns the new end.
#pragma once

#include <cstddef>

namespace vars {

// The conditional functions if, or and and: their arguments arrive
// unexpanded and only the ones that decide the result are expanded.

// $(if condition,then[,else]): then when the stripped, expanded condition is
// not empty, else the else part (or nothing).
char* func_if(char* output, char** args, const char* name);
// $(or a,b,...): the first argument whose expansion is not empty.
char* func_or(char* output, char** args, const char* name);
// $(and a,b,...): the last argument's expansion when none is empty, else nothing.
char* func_and(char* output, char** args, const char* name);

// foreach and call: expansions run in a scope of their own, with a loop
// variable or the numbered arguments defined there.

// How many argument numbers (0 included) the running calls have defined; a
// nested call defines the ones above its own arguments as empty.
extern unsigned call_arg_high;

// $(foreach name,list,body): the body expanded once per word of the list,
// with the variable `name` holding the word; results joined by spaces.
char* func_foreach(char* output, char** args, const char* name);
// $(call name,arguments...): the variable `name` expanded with $(0) the name
// and $(1), $(2), ... the arguments; a function name runs that function.
char* func_call(char* output, char** args, const char* name);

// Functions about variables themselves: origin, flavor, value, and eval,
// which makes new variables and rules from text.

// Where the variable named by the whole argument came from ("undefined",
// "default", "environment", "file", "environment override", "command line",
// "override", "automatic").
char* func_origin(char* output, char** args, const char* name);
// "undefined", "recursive" or "simple" for the variable named by the argument.
char* func_flavor(char* output, char** args, const char* name);
// The variable's value as stored, unexpanded; nothing when it does not exist.
char* func_value(char* output, char** args, const char* name);
// Reads the argument as makefile lines at the reading location; appends nothing.
char* func_eval(char* output, char** args, const char* name);

// info, warning and error: makefile text speaking to the user while it is
// expanded.

// info prints argument 1 and a newline on standard output (synchronised),
// warning reports it at the reading location, error stops the run with it
// there.  Tells them apart by the first letter of `name`; appends nothing.
char* func_message(char* output, char** args, const char* name);

// Text functions over whole arguments: subst, patsubst, strip, findstring.

// $(subst from,to,text): every occurrence of from, left to right, becomes to.
char* func_subst(char* output, char** args, const char* name);
// $(patsubst pattern,replacement,text): word-wise rewrite with % as the stem.
char* func_patsubst(char* output, char** args, const char* name);
// $(strip text): the words (split at any white space) joined by single spaces.
char* func_strip(char* output, char** args, const char* name);
// $(findstring find,in): find when it occurs in in, else nothing.
char* func_findstring(char* output, char** args, const char* name);

// Functions that pick, count and order the words of a list: word, wordlist,
// words, firstword, lastword and sort.

// $(word n,text): the n-th word (from 1), or nothing; a bad n is fatal.
char* func_word(char* output, char** args, const char* name);
// $(wordlist s,e,text): words s to e with the white space between them kept.
char* func_wordlist(char* output, char** args, const char* name);
// $(words text): the number of words in decimal.
char* func_words(char* output, char** args, const char* name);
// $(firstword text): the first word, or nothing.
char* func_firstword(char* output, char** args, const char* name);
// $(lastword text): the last word, or nothing.
char* func_lastword(char* output, char** args, const char* name);
// $(sort text): the words in compare_for_sort order, duplicates once.
char* func_sort(char* output, char** args, const char* name);

// filter and filter-out: keep or drop the words of a list that match any of
// several patterns.

// $(filter patterns,text) / $(filter-out patterns,text), told apart by `name`:
// the words of text matching at least one pattern (filter) or none
// (filter-out), in their order.
char* func_filter(char* output, char** args, const char* name);

// Functions over the file names of a list, without looking at the files:
// dir, notdir, suffix, basename, addprefix, addsuffix and join.

// $(dir names) and $(basename names), told apart by the first letter of `name`.
char* func_dir_basename(char* output, char** args, const char* name);
// $(notdir names) and $(suffix names), told apart by the first letter of `name`.
char* func_notdir_suffix(char* output, char** args, const char* name);
// $(addprefix text,names) and $(addsuffix text,names), told apart by the
// fourth letter of `name`.
char* func_add_affix(char* output, char** args, const char* name);
// $(join list1,list2): the words pairwise concatenated; extra words alone.
char* func_join(char* output, char** args, const char* name);

// Functions over the file system's names: wildcard (the existing names a
// pattern matches), abspath (by text alone) and realpath (existing files).

// $(wildcard patterns): the existing names each pattern (or plain name)
// matches, in the order the name-list parser gives them.
char* func_wildcard(char* output, char** args, const char* name);
// $(abspath names): each name made absolute against the working directory,
// with . and .. resolved and no look at the file system.
char* func_abspath(char* output, char** args, const char* name);
// $(realpath names): the canonical names of the names that exist.
char* func_realpath(char* output, char** args, const char* name);

// The file function: writing text to a file (>, >>) and reading one (<).

// $(file >name[,text]), $(file >>name[,text]): writes text and a newline
// (truncating or appending); $(file <name): the file's contents without
// their final newline.  Failures are fatal at the reading location.
char* func_file(char* output, char** args, const char* name);

// The shell function: a command run through the shell with its standard
// output read back as text.  The != assignment runs its commands here too.

// Runs `command` through the shell and returns its standard output with
// newlines folded (owned, std::free).  `trim` drops every trailing newline
// (the shell function); otherwise only a final one goes (the != assignment).
// A command that cannot run gives an empty text.
char* run_shell_command(const char* command, bool trim);
// Folds the `length` bytes of `text` in place: CR before LF dropped, each LF
// a space, then trailing newlines cut as run_shell_command says; returns the
// new length (the text is not terminated).
size_t fold_newlines(char* text, size_t length, bool trim);
// $(shell command): the command's output, all trailing newlines removed.
char* func_shell(char* output, char** args, const char* name);

}  // namespace vars
