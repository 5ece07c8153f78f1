// define ... endef: the body is read line by line from the same source,
// counting nested define/endef pairs, and assigned as one value.
#include "read/define_internal.h"

#include <cstdlib>
#include <cstring>

#include "core/alloc.h"
#include "core/char_class.h"
#include "core/text.h"
#include "read/line_source_internal.h"
#include "read/line_text_internal.h"
#include "run/messages.h"
#include "vars/expand.h"

namespace reader {

namespace {

// True when `line` starts with `word` followed by its end, a space or a tab.
bool starts_with_word(const char* line, const char* word) {
  size_t length = std::strlen(word);
  // The test on the byte after the word keeps "defined" or "endefx" from matching; the && order
  // means that byte is read only once the whole word is known to be there.
  return std::strncmp(line, word, length) == 0 && (line[length] == '\0' || core::is_blank(line[length]));
}

// The expansion of [start, end) without surrounding blanks, as an owned
// text; fatal "empty variable name" at `loc` when nothing remains.
char* expand_var_name(const char* start, const char* end, const run::source_loc* loc) {
  char* expanded = vars::expand_range(start, end);
  char* name = core::skip_blanks(expanded);
  if (*name == '\0') run::msg_fatal(loc, "empty variable name");
  char* name_end = name + std::strlen(name);
  while (name_end > name && core::is_blank(name_end[-1])) --name_end;
  *name_end = '\0';
  // The callers pass the result to std::free, so it must be the start of the allocation and not
  // the first non-blank byte. The ranges can overlap, hence memmove; the extra byte carries the
  // terminator along.
  if (name != expanded) std::memmove(expanded, name, static_cast<size_t>(name_end - name) + 1);
  return expanded;
}

// The text stays null until the first line is appended, which is how read_body recognises an empty
// body.
struct body_buffer {
  char* text = nullptr;
  size_t length = 0;
  size_t capacity = 0;
};

void append_body_line(body_buffer* body, const char* line) {
  size_t length = std::strlen(line);
  // Two bytes beyond the line: its newline and the terminator. A first line of 150 bytes needs
  // 152, so the capacity goes from 100 to 200.
  size_t needed = body->length + length + 2;
  if (needed > body->capacity) {
    body->capacity = body->capacity == 0 ? 100 : body->capacity;
    while (body->capacity < needed) body->capacity *= 2;
    body->text = static_cast<char*>(core::realloc_or_die(body->text, body->capacity));
  }
  std::memcpy(body->text + body->length, line, length);
  body->length += length;
  body->text[body->length++] = '\n';
  body->text[body->length] = '\0';
}

// Reads body lines up to the endef that closes the define; returns the body.
char* read_body(line_source* source, const run::source_loc* define_loc) {
  body_buffer body;
  // The define line already read counts as the first level, so a nested pair goes to 2 and back to
  // 1 and stays part of the body.
  unsigned level = 1;
  for (;;) {
    long count = read_logical_line(source);
    if (count < 0) run::msg_fatal(define_loc, "missing 'endef', unterminated 'define'");
    char* line = source->line;
    join_continued_lines(line);
    // A line that begins with the recipe prefix is plain body text, even when it reads define or
    // endef, and leaves the level alone.
    if (line[0] != vars::recipe_prefix) {
      char* p = core::skip_blanks(line);
      if (starts_with_word(p, "define")) {
        ++level;
      } else if (starts_with_word(p, "endef")) {
        // The comment is cut first, so "endef # note" is accepted without an error.
        strip_comment(p + 5);
        if (*core::skip_blanks(p + 5) != '\0') {
          run::msg_error(&source->where, "extraneous text after '%s' directive", "endef");
        }
        // The closing endef leaves the loop before the append and is not stored, so its physical
        // lines have to be counted here.
        if (--level == 0) {
          source->where.line += static_cast<unsigned long>(count);
          break;
        }
      }
    }
    append_body_line(&body, line);
    source->where.line += static_cast<unsigned long>(count);
  }
  if (!body.text) return core::strdup_or_die("");
  // Each append ended in a newline; the last one is dropped, so the lines "a" and "b" give "a\nb".
  body.text[body.length - 1] = '\0';
  return body.text;
}

}  // namespace

vars::var_record* read_define(const char* text, vars::var_origin origin, line_source* source,
                              long define_count) {
  // A copy, because source->where moves on while the body is read and a missing endef is reported
  // at the define line.
  run::source_loc define_loc = source->where;
  vars::var_record scanned;
  const char* name_start = text;
  const char* name_end = nullptr;
  vars::var_flavor flavor = vars::flavor_recursive;
  // "define NAME :=" takes its flavor from the operator; without one the whole text is the name
  // and the flavor stays recursive. Text after the operator is reported, but the body is still
  // read and assigned.
  if (vars::scan_assignment(text, &scanned)) {
    flavor = scanned.flavor;
    name_start = scanned.name;
    name_end = scanned.name + scanned.name_length;
    if (*core::skip_blanks(scanned.value) != '\0') {
      run::msg_error(&define_loc, "extraneous text after '%s' directive", "define");
    }
  }
  char* name = expand_var_name(name_start, name_end, &define_loc);
  source->where.line += static_cast<unsigned long>(define_count);
  char* body = read_body(source, &define_loc);
  vars::var_record* var = vars::assign_var(&define_loc, name, body, origin, flavor, false);
  std::free(name);
  std::free(body);
  return var;
}

void read_undefine(const char* text, vars::var_origin origin, line_source* source) {
  // Only the surrounding blanks are trimmed, so "A B" names one variable and not two.
  char* name = expand_var_name(text, nullptr, &source->where);
  vars::undefine_var(name, std::strlen(name), origin, nullptr);
  std::free(name);
}

}  // namespace reader
