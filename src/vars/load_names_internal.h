// The names a load request is made of: the file, an explicit setup symbol in
// parentheses, and the setup symbol derived from the file's base name.
#pragma once

#include <string>

namespace vars {

struct load_request {
  std::string file;           // the object's file name
  std::string symbol;         // the setup symbol; empty: none given
  bool empty_symbol = false;  // the parentheses were given but empty
};

// Splits "FILE(SYMBOL)" (the ')' being the last character) into its parts;
// any other text is all file name.
load_request split_load_name(const char* name);
// The setup symbol of a file loaded without one: the leading run of letters,
// digits and '_' of its base name, then "_qor_setup" (ext.so: ext_qor_setup).
std::string default_setup_symbol(const char* file);

}  // namespace vars
