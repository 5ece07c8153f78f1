// The recipe text of the pending rule: recipe lines and the text after a
// rule line's semicolon.
#pragma once

#include <cstddef>

namespace reader {

struct pending_rule;

// Appends `length` bytes of `text` and a newline to the rule's recipe text;
// the buffer grows to twice the needed size.
void append_recipe_text(pending_rule* rule, const char* text, size_t length);

}  // namespace reader
