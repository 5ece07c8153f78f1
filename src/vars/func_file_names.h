// Functions over the file names of a list, without looking at the files:
// dir, notdir, suffix, basename, addprefix, addsuffix and join.
#pragma once

namespace vars {

// $(dir names) and $(basename names), told apart by the first letter of `name`.
char* func_dir_basename(char* output, char** args, const char* name);
// $(notdir names) and $(suffix names), told apart by the first letter of `name`.
char* func_notdir_suffix(char* output, char** args, const char* name);
// $(addprefix text,names) and $(addsuffix text,names), told apart by the
// fourth letter of `name`.
char* func_add_affix(char* output, char** args, const char* name);
// $(join list1,list2): the words pairwise concatenated; extra words alone.
char* func_join(char* output, char** args, const char* name);

}  // namespace vars
