// The conditional stack and the six conditional words.  Levels live in two
// heap arrays, so deep nesting costs memory, never recursion; a count of the
// levels that are not active answers "skip?" without walking the stack.
#include "read/conditionals_internal.h"

#include <cstdlib>
#include <cstring>
#include <string_view>

#include "core/alloc.h"
#include "core/char_class.h"
#include "core/text.h"
#include "run/messages.h"
#include "vars/expand.h"
#include "vars/variables.h"

namespace reader {

namespace {

cond_stack top_level_stack;

enum cond_word { word_none, word_ifdef, word_ifndef, word_ifeq, word_ifneq, word_else, word_endif };

cond_word classify(const char* word, size_t length) {
  struct entry {
    std::string_view text;  // sized at compile time: every line is matched against these
    cond_word kind;
  };
  static constexpr entry words[] = {{"ifdef", word_ifdef}, {"ifndef", word_ifndef}, {"ifeq", word_ifeq},
                                    {"ifneq", word_ifneq}, {"else", word_else},     {"endif", word_endif}};
  for (const entry& e : words) {
    if (e.text.size() == length && std::memcmp(e.text.data(), word, length) == 0) return e.kind;
  }
  return word_none;
}

void push_level(cond_stack* stack, unsigned char state) {
  if (stack->depth == stack->capacity) {
    stack->capacity = stack->capacity == 0 ? 5 : stack->capacity * 2;
    stack->state = static_cast<unsigned char*>(core::realloc_or_die(stack->state, stack->capacity));
    stack->else_seen = static_cast<unsigned char*>(core::realloc_or_die(stack->else_seen, stack->capacity));
  }
  stack->state[stack->depth] = state;
  stack->else_seen[stack->depth] = 0;
  ++stack->depth;
  if (state != cond_active) ++stack->inactive_levels;
}

void pop_level(cond_stack* stack) {
  --stack->depth;
  if (stack->state[stack->depth] != cond_active) --stack->inactive_levels;
}

void set_top_state(cond_stack* stack, unsigned char state) {
  unsigned char& top = stack->state[stack->depth - 1];
  if (top != cond_active) --stack->inactive_levels;
  top = state;
  if (top != cond_active) ++stack->inactive_levels;
}

int skip_result() { return active_cond_stack->inactive_levels != 0 ? 1 : 0; }

// ifdef/ifndef: whether the single word the argument expands to names a
// variable with a non-empty stored value; -1 when it is not one word.
int test_defined(const char* args) {
  char* expanded = vars::expand_alloc(args, nullptr);
  const char* name = core::skip_blanks(expanded);
  const char* end = core::word_end(name);
  int result = -1;
  if (*core::skip_blanks(end) == '\0') {
    vars::var_record* var = vars::lookup_var(name, static_cast<size_t>(end - name));
    result = var && var->value && var->value[0] != '\0' ? 1 : 0;
  }
  std::free(expanded);
  return result;
}

// Splits the ifeq/ifneq arguments in place, in either the (a,b) or the
// quoted form; *after is the text after the form.  False: invalid syntax.
bool split_comparison(char* args, const char** first, const char** second, char** after) {
  char open = *args;
  if (open == '(' || open == ',') {
    char* p = args + 1;
    int depth = 0;
    for (; *p; ++p) {
      if (*p == '(') {
        ++depth;
      } else if (*p == ')') {
        --depth;
      } else if (*p == ',' && depth <= 0) {
        break;
      }
    }
    if (*p == '\0') return false;
    char* first_end = p;
    while (first_end > args + 1 && core::is_blank(first_end[-1])) --first_end;
    *first_end = '\0';
    *first = args + 1;
    char* q = core::skip_blanks(p + 1);
    *second = q;
    depth = 0;
    for (; *q; ++q) {
      if (*q == '(') {
        ++depth;
      } else if (*q == ')') {
        if (depth == 0) break;
        --depth;
      }
    }
    if (*q == '\0') return false;
    *q = '\0';
    *after = q + 1;
    return true;
  }
  if (open != '"' && open != '\'') return false;
  char* close = std::strchr(args + 1, open);
  if (!close) return false;
  *close = '\0';
  *first = args + 1;
  char* p = core::skip_blanks(close + 1);
  if (*p == ')') {
    *second = "";
    *after = p + 1;
    return true;
  }
  if (*p != '"' && *p != '\'') return false;
  close = std::strchr(p + 1, *p);
  if (!close) return false;
  *close = '\0';
  *second = p + 1;
  *after = close + 1;
  return true;
}

// ifeq/ifneq: 1 when the expanded arguments are equal, 0 when not, -1 for
// invalid syntax.
int test_equal(char* args, const char* word, const run::source_loc* loc) {
  const char* first = nullptr;
  const char* second = nullptr;
  char* after = nullptr;
  if (!split_comparison(args, &first, &second, &after)) return -1;
  if (*core::skip_blanks(after) != '\0') msg_error(loc, "extraneous text after '%s' directive", word);
  char* left = vars::expand_alloc(first, nullptr);
  char* right = vars::expand_alloc(second, nullptr);
  int equal = std::strcmp(left, right) == 0 ? 1 : 0;
  std::free(left);
  std::free(right);
  return equal;
}

// An else, possibly followed by another conditional on the same line.
int eval_else(char* args, const run::source_loc* loc) {
  cond_stack* stack = active_cond_stack;
  if (stack->depth == 0) run::msg_fatal(loc, "extraneous '%s'", "else");
  unsigned level = stack->depth - 1;
  if (stack->else_seen[level]) run::msg_fatal(loc, "only one 'else' per conditional");
  unsigned char state = stack->state[level];
  set_top_state(stack, state == cond_active ? cond_done : state == cond_skipping ? cond_active : cond_done);
  if (*args == '\0') {
    stack->else_seen[level] = 1;
    return skip_result();
  }
  char* end = args;
  while (!core::char_is(*end, core::cc_nul | core::cc_space)) ++end;
  size_t length = static_cast<size_t>(end - args);
  cond_word kind = classify(args, length);
  bool bad = kind == word_else || kind == word_endif || kind == word_none;
  if (!bad) {
    int nested = eval_conditional(args, length, loc);
    // The nested conditional decides this branch, then leaves the stack; a
    // failed one leaves it too, so that the chain's own endif still closes it.
    unsigned char nested_state = stack->state[stack->depth - 1];
    pop_level(stack);
    if (nested < 0) {
      bad = true;
    } else if (stack->state[level] < cond_done) {
      set_top_state(stack, nested_state);
    }
  }
  if (bad) run::msg_error(loc, "extraneous text after '%s' directive", "else");
  return skip_result();
}

}  // namespace

cond_stack* active_cond_stack = &top_level_stack;

void reset_conditionals_for_tests() {
  std::free(top_level_stack.state);
  std::free(top_level_stack.else_seen);
  top_level_stack = cond_stack{};
  active_cond_stack = &top_level_stack;
}

int eval_conditional(char* word, size_t length, const run::source_loc* loc) {
  cond_word kind = classify(word, length);
  if (kind == word_none) return -2;
  char* args = core::skip_blanks(word + length);
  cond_stack* stack = active_cond_stack;
  switch (kind) {
    case word_endif:
      if (*args != '\0') run::msg_error(loc, "extraneous text after '%s' directive", "endif");
      if (stack->depth == 0) run::msg_fatal(loc, "extraneous '%s'", "endif");
      pop_level(stack);
      return skip_result();
    case word_else:
      return eval_else(args, loc);
    default:
      break;
  }
  if (stack->inactive_levels != 0) {
    // Inside a skipped branch the arguments are never expanded.
    push_level(stack, cond_skipping);
    return 1;
  }
  push_level(stack, cond_active);
  int truth = kind == word_ifdef || kind == word_ifndef
                  ? test_defined(args)
                  : test_equal(args, kind == word_ifeq ? "ifeq" : "ifneq", loc);
  if (truth < 0) return -1;
  bool negated = kind == word_ifndef || kind == word_ifneq;
  // An expansion may have run eval, which swaps stacks and swaps them back.
  set_top_state(active_cond_stack, (truth == 1) == negated ? cond_skipping : cond_active);
  return skip_result();
}

cond_stack* save_conditionals(cond_stack* fresh) {
  cond_stack* previous = active_cond_stack;
  active_cond_stack = fresh;
  return previous;
}

void reinstate_conditionals(cond_stack* saved) {
  cond_stack* leaving = active_cond_stack;
  std::free(leaving->state);
  std::free(leaving->else_seen);
  *leaving = cond_stack{};
  active_cond_stack = saved;
}

}  // namespace reader
