// Pattern-specific variables: the list order, matching a file name, and
// applying the matching templates to a file's pattern scope.
#include <cstring>
#include <string>
#include <vector>

#include "graph/file_table.h"
#include "core/alloc.h"
#include "var_test_fixture.h"

namespace vars {
namespace {

using PatternVarsTest = VarTest;

// An entry for `pattern` whose template assigns `value` to `name` with `flavor`.
pattern_assignment* add_entry(const char* pattern, const char* name, const char* value,
                              var_flavor flavor = flavor_recursive) {
  // The second argument points at the '%' inside the pattern, so the pattern must contain one.
  // Tests set further template fields, such as is_private, through the returned entry.
  pattern_assignment* entry = add_pattern_assignment(pattern, std::strchr(pattern, '%'));
  entry->template_var.name = core::strdup_or_die(name);
  entry->template_var.name_length = std::strlen(name);
  entry->template_var.value = core::strdup_or_die(value);
  entry->template_var.flavor = flavor;
  entry->template_var.origin = origin_file;
  entry->template_var.target_scoped = true;
  return entry;
}

std::vector<std::string> listed_patterns() {
  std::vector<std::string> patterns;
  for (const pattern_assignment* p = pattern_assignments; p; p = p->next) patterns.push_back(p->pattern);
  return patterns;
}

std::vector<std::string> matching(const char* target) {
  std::vector<std::string> patterns;
  // A null first argument starts the search at the head of the list; passing the previous match
  // continues behind it, so the result keeps the list's order.
  for (const pattern_assignment* p = next_matching_assignment(nullptr, target); p;
       p = next_matching_assignment(p, target)) {
    patterns.push_back(p->pattern);
  }
  return patterns;
}

TEST_F(PatternVarsTest, ListIsAscendingByLengthInDefinitionOrder) {
  std::string long_a = std::string(300, 'a') + "%";
  std::string long_b = std::string(280, 'b') + "%";
  std::string long_c = std::string(300, 'c') + "%";
  add_entry("%.o", "A", "");
  add_entry(long_a.c_str(), "A", "");
  add_entry("sub/%.o", "A", "");
  add_entry("%.c", "A", "");
  add_entry(long_b.c_str(), "A", "");
  add_entry("%", "A", "");
  add_entry(long_c.c_str(), "A", "");
  add_entry("x%.o", "A", "");
  // The lengths are 1, 3, 3, 4, 7, 281, 301 and 301. Patterns of equal length stay in the order
  // they were added, so "%.o" comes before "%.c" and long_a before long_c.
  std::vector<std::string> want = {"%", "%.o", "%.c", "x%.o", "sub/%.o", long_b, long_a, long_c};
  EXPECT_EQ(want, listed_patterns());
  EXPECT_STREQ(".o", pattern_assignments->next->after_percent);
}

TEST_F(PatternVarsTest, Matching) {
  add_entry("%.o", "A", "");
  add_entry("sub/%.o", "A", "");
  add_entry("lib%", "A", "");
  struct Case {
    const char* target;
    std::vector<std::string> patterns;
  };
  // The '%' must stand for at least one character, so ".o" and "lib" match nothing. "sub/.o" fits
  // "%.o" with "sub/" as the stem, but leaves an empty stem for "sub/%.o".
  const Case cases[] = {
      {"a.o", {"%.o"}}, {".o", {}},  {"sub/a.o", {"%.o", "sub/%.o"}}, {"sub/.o", {"%.o"}}, {"libx", {"lib%"}},
      {"lib", {}},      {"a.c", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(c.patterns, matching(c.target));
  }
}

TEST_F(PatternVarsTest, LongerPatternsApplyLast) {
  define("V", "global");
  // The more specific entries are added first on purpose: the result must follow pattern length,
  // not the order of definition.
  add_entry("sub/%.o", "V", "specific");
  add_entry("%.o", "V", "general");
  add_entry("sub/%.o", "W", "w2", flavor_append);
  add_entry("%.o", "W", "w1");
  test_file file("sub/a.o");
  init_file_scope(&file, false);
  ASSERT_NE(nullptr, file.pattern_vars);
  var_record* v = lookup_var_in_set("V", 1, file.pattern_vars->set);
  ASSERT_NE(nullptr, v);
  EXPECT_STREQ("specific", v->value);
  EXPECT_TRUE(v->target_scoped);
  var_record* w = lookup_var_in_set("W", 1, file.pattern_vars->set);
  ASSERT_NE(nullptr, w);
  // "w1" from the shorter pattern is assigned first and the append from the longer one then adds
  // "w2". The joined value is complete within this set, so the record is no longer marked as an
  // append.
  EXPECT_STREQ("w1 w2", w->value);
  EXPECT_FALSE(w->append);
}

TEST_F(PatternVarsTest, SimpleTemplatesAreDefinedWithTheirExpandedValue) {
  pattern_assignment* entry = add_entry("%.o", "S", "$$literal", flavor_simple);
  entry->template_var.is_private = true;
  entry->template_var.export_setting = export_yes;
  test_file file("a.o");
  init_file_scope(&file, false);
  var_record* s = lookup_var_in_set("S", 1, file.pattern_vars->set);
  ASSERT_NE(nullptr, s);
  EXPECT_FALSE(s->recursive);
  // The template's value counts as already expanded. Expanding it once more would turn "$$literal"
  // into "$literal".
  EXPECT_STREQ("$$literal", s->value);
  EXPECT_TRUE(s->is_private);
  EXPECT_EQ(export_yes, s->export_setting);
}

TEST_F(PatternVarsTest, ConditionalTemplateLeavesAnOuterVariableAlone) {
  var_record* global = define("C", "global");
  pattern_assignment* entry = add_entry("%.o", "C", "pattern", flavor_conditional);
  entry->template_var.is_private = true;
  entry->template_var.export_setting = export_no;
  add_entry("%.o", "D", "pattern", flavor_conditional);
  test_file file("a.o");
  init_file_scope(&file, false);
  // C already has a global value, so the conditional template defines nothing in the pattern
  // scope. D has no value anywhere and does get defined.
  EXPECT_EQ(nullptr, lookup_var_in_set("C", 1, file.pattern_vars->set));
  // The template's private and export settings must not end up on the global record that the
  // conditional assignment found, or one file's pattern would change the variable for all files.
  EXPECT_FALSE(global->is_private || global->target_scoped);
  EXPECT_EQ(export_default, global->export_setting);
  EXPECT_EQ("global", value_of("C"));
  EXPECT_NE(nullptr, lookup_var_in_set("D", 1, file.pattern_vars->set));
}

TEST_F(PatternVarsTest, ReadingDoesNotSearchAndNothingMatchingMakesNoScope) {
  add_entry("%.o", "A", "1");
  test_file file("a.o");
  // With true, for reading, the pattern search is put off and the searched flag stays clear, so a
  // later call can still do it. With false the flag is set even when nothing matches, as for "a.c"
  // below.
  init_file_scope(&file, true);
  EXPECT_EQ(nullptr, file.pattern_vars);
  EXPECT_FALSE(file.pattern_vars_searched);
  test_file other("a.c");
  init_file_scope(&other, false);
  EXPECT_EQ(nullptr, other.pattern_vars);
  EXPECT_TRUE(other.pattern_vars_searched);
}

}  // namespace
}  // namespace vars
