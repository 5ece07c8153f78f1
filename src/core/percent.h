// The percent finders: where a pattern's first unescaped % is, with the
// backslashes that quote a % removed.
#pragma once

namespace core {

// Position of the first unescaped % of `text`, or null.  Backslashes before a
// % are halved in place: \% is a literal %, \\% a backslash and a real %.
char* percent_position(char* text);
// Position of the first unescaped % of the interned name *name, or null.  When
// unescaping changes the text, *name becomes the interned changed copy (the
// interned original is never modified) and the position lies in that copy.
const char* percent_position_interned(const char** name);

}  // namespace core
