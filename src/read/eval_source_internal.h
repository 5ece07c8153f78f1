// The line interpreter: reads every logical line of a source and hands it to
// the assignment, conditional, directive, rule or recipe handling.
#pragma once

namespace reader {

struct line_source;

// Interprets every line of `source`; rules may set the default goal when
// `set_default`.  Open conditionals at the end are fatal ("missing 'endif'").
void eval_source(line_source* source, bool set_default);

}  // namespace reader
