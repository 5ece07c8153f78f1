// Records and sets: the origin precedence with and without -e, definition and
// removal, name hashing and the .VARIABLES and .RECIPEPREFIX side effects.
#include <string>

#include "core/hash_table.h"
#include "run/messages.h"
#include "run/settings.h"
#include "var_test_fixture.h"

namespace vars {
namespace {

using VariablesTest = VarTest;

// A new definition wins when its origin ranks at least as high as the stored one: a makefile value
// replaces another makefile value, but not one from the command line. A refused definition is not
// an error and leaves the old value in place.
TEST_F(VariablesTest, OriginPrecedence) {
  struct Case {
    var_origin stored;
    var_origin incoming;
    bool env_overrides;
    bool replaced;
  };
  const Case cases[] = {
      {origin_default, origin_environment, false, true},
      {origin_environment, origin_file, false, true},
      {origin_file, origin_environment, false, false},
      {origin_file, origin_file, false, true},
      {origin_command_line, origin_file, false, false},
      {origin_command_line, origin_override, false, true},
      {origin_override, origin_command_line, false, false},
      {origin_override, origin_automatic, false, true},
      {origin_automatic, origin_override, false, false},
      // With -e an environment value counts as an environment override, on
      // either side of the comparison.
      {origin_environment, origin_file, true, false},
      {origin_file, origin_environment, true, true},
      {origin_environment, origin_command_line, true, true},
      {origin_env_override, origin_environment, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.stored << " then " << c.incoming << (c.env_overrides ? " -e" : ""));
    reset_variables_for_tests();
    // The first definition is made with the flag off, so the stored origin stays plain
    // environment. Turning the flag on afterwards makes the second definition do the promotion
    // that the last four cases depend on.
    run::settings.env_overrides = false;
    define("V", "old", c.stored);
    run::settings.env_overrides = c.env_overrides;
    var_record* var = define("V", "new", c.incoming);
    EXPECT_EQ(c.replaced ? "new" : "old", std::string(var->value));
    // define_var returns the record that is in the set whether the new value was taken or refused,
    // so callers may use the result without a null check.
    EXPECT_EQ(var, find("V"));
  }
}

TEST_F(VariablesTest, EnvOverrideRewritesTheStoredOrigin) {
  define("FOO", "env", origin_environment);
  run::settings.env_overrides = true;
  // The makefile value is refused, yet the call still changes the record: comparing the origins
  // under the flag turns the stored environment origin into origin_env_override.
  var_record* var = define("FOO", "mk", origin_file);
  EXPECT_STREQ("env", var->value);
  EXPECT_EQ(origin_env_override, var->origin);
}

TEST_F(VariablesTest, ReplacementKeepsFlagsAndExportState) {
  var_record* var = define("V", "a", origin_file, false);
  var->export_setting = export_yes;
  var->is_private = true;
  run::source_loc loc{"Makefile", 7};
  // The override outranks the stored makefile value, so the same record is refilled in place and
  // pointers to it stay valid. Value, flavor, origin and location come from the new definition;
  // the export state and the private mark belong to the variable and survive.
  var_record* again = define_var("V", 1, "$(b)", origin_override, true, nullptr, &loc);
  EXPECT_EQ(var, again);
  EXPECT_STREQ("$(b)", again->value);
  EXPECT_TRUE(again->recursive);
  EXPECT_EQ(origin_override, again->origin);
  EXPECT_EQ(export_yes, again->export_setting);
  EXPECT_TRUE(again->is_private);
  EXPECT_STREQ("Makefile", again->defined_at.file);
  EXPECT_EQ(7ul, again->defined_at.line);
  // A definition without a location clears the old one.
  define("V", "c", origin_override);
  EXPECT_EQ(nullptr, again->defined_at.file);
}

// A name fits the environment when it starts with a letter or underscore and goes on with letters,
// digits or underscores. "1A" fails on its first character, "A.B" on the dot, the two-byte UTF-8
// letter on both bytes, and the empty name has no first character.
TEST_F(VariablesTest, NewRecordDefaults) {
  struct Case {
    const char* name;
    bool env_name_ok;
  };
  const Case cases[] = {{"FOO_1", true}, {"_x", true},   {"a", true},         {"1A", false},
                        {"A-B", false},  {"A.B", false}, {"\xc3\xa9", false}, {"", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    var_record* var = define(c.name, "v");
    EXPECT_EQ(c.env_name_ok, var->env_name_ok);
    EXPECT_EQ(export_default, var->export_setting);
    EXPECT_FALSE(var->append || var->target_scoped || var->is_private || var->in_expansion);
    EXPECT_EQ(0u, var->reentry_allowance);
  }
}

TEST_F(VariablesTest, NamesAreLengthBounded) {
  // Only the first 3 characters count, so the record gets its own terminated copy "FOO".
  var_record* var = define_var("FOOBAR", 3, "x", origin_file, false, nullptr, nullptr);
  EXPECT_STREQ("FOO", var->name);
  EXPECT_EQ(3u, var->name_length);
  // Both hashes of the record must equal those of the plain string "FOO". If they took in
  // characters beyond the length, a lookup from inside a longer text, such as "FOO.o" with length
  // 3, would probe other slots and miss.
  EXPECT_EQ(core::string_hash_primary("FOO"), var_name_hash_primary(var));
  EXPECT_EQ(core::string_hash_step("FOO"), var_name_hash_step(var));
  EXPECT_EQ(var, lookup_var("FOO.o", 3));
  EXPECT_EQ(var, lookup_var_in_set("FOOD", 3, &global_set));
  // A shorter and a longer name are both misses, so the lengths are compared as well as the
  // characters.
  EXPECT_EQ(nullptr, lookup_var("FO", 2));
  EXPECT_EQ(nullptr, lookup_var("FOOD", 4));
}

TEST_F(VariablesTest, UndefineFollowsPrecedence) {
  define("CMD", "x", origin_command_line);
  define("MK", "y", origin_file);
  define("ENV", "z", origin_environment);
  undefine_var("CMD", 3, origin_file, nullptr);
  undefine_var("MK", 2, origin_file, nullptr);
  // Removing a name that does not exist does nothing, even with the strongest origin used here.
  undefine_var("NONE", 4, origin_override, nullptr);
  EXPECT_EQ("x", value_of("CMD"));
  EXPECT_EQ("<undefined>", value_of("MK"));
  undefine_var("CMD", 3, origin_override, nullptr);
  EXPECT_EQ("<undefined>", value_of("CMD"));
  run::settings.env_overrides = true;
  // With the flag on, the environment value counts as an environment override, as it does for
  // definitions, and a makefile may no longer remove it.
  undefine_var("ENV", 3, origin_file, nullptr);
  EXPECT_EQ("z", value_of("ENV"));
}

TEST_F(VariablesTest, VeryLongNamesAndValues) {
  std::string name(200000, 'N');
  std::string value(1 << 22, 'v');
  // The name has 200000 characters and the value 1 << 22 = 4194304, far beyond any fixed buffer.
  // The lookup that follows has to hash and compare the whole name.
  var_record* var = define_var(name.c_str(), name.size(), value.c_str(), origin_file, false, nullptr, nullptr);
  EXPECT_EQ(name.size(), var->name_length);
  EXPECT_EQ(var, lookup_var(name.c_str(), name.size()));
  EXPECT_EQ(value, var->value);
}

// A .VARIABLES record as the start-up defines it.
var_record* define_variable_list() {
  var_record* list = define_var(".VARIABLES", 10, "", origin_default, false, nullptr, nullptr);
  // The record starts with an empty value. With this mark, looking it up fills in the current
  // names, which the tests below read through value_of.
  list->has_side_effect = true;
  return list;
}

TEST_F(VariablesTest, VariableListHoldsEveryGlobalName) {
  define_variable_list();
  std::string expected_names;
  for (int i = 0; i < 300; ++i) {
    // Names longer than the 500-byte growth step and of varied lengths.
    std::string name = "V" + std::to_string(i) + std::string(static_cast<size_t>(i * 7 % 1200), 'x');
    // The tail length is i * 7 % 1200: 1197 at i = 171, then back to 4 at i = 172. Very long names
    // are thus followed at once by short ones.
    define(name.c_str(), "1");
  }
  std::string value = value_of(".VARIABLES");
  std::string rebuilt;
  void** slots = global_set.table.slots;
  // The expected text follows the slot order of the hash table, not the order of definition. Empty
  // slots are skipped, and a blank goes only between names, not before the first or after the
  // last.
  for (uint32_t i = 0; i < global_set.table.size; ++i) {
    if (core::ht_slot_empty(&slots[i])) continue;
    if (!rebuilt.empty()) rebuilt += ' ';
    rebuilt += static_cast<var_record*>(slots[i])->name;
  }
  EXPECT_EQ(rebuilt, value);
  EXPECT_NE(std::string::npos, value.find(".VARIABLES"));
}

TEST_F(VariablesTest, VariableListRebuildsOnlyWhenTheCountChanges) {
  define_variable_list();
  define("A", "1");
  std::string before = value_of(".VARIABLES");
  EXPECT_NE(std::string::npos, before.find('A'));
  undefine_var("A", 1, origin_file, nullptr);
  // One name leaves and one arrives, so the count is the same as when the list was last built, and
  // the old text with A in it is returned. Defining C raises the count and forces a rebuild.
  define("B", "1");
  EXPECT_EQ(before, value_of(".VARIABLES"));
  define("C", "1");
  EXPECT_NE(std::string::npos, value_of(".VARIABLES").find('C'));
}

TEST_F(VariablesTest, RecipePrefixFollowsItsVariable) {
  var_record* prefix = define_var(".RECIPEPREFIX", 13, "", origin_default, false, nullptr, nullptr);
  prefix->has_side_effect = true;
  EXPECT_EQ('\t', recipe_prefix);
  // The prefix is one character, so only the first ">" of the value is used. The assignment
  // updates recipe_prefix itself, with no lookup in between, and an empty value brings back the
  // tab.
  assign(".RECIPEPREFIX", ">>", flavor_recursive);
  EXPECT_EQ('>', recipe_prefix);
  assign(".RECIPEPREFIX", "", flavor_simple);
  EXPECT_EQ('\t', recipe_prefix);
}

}  // namespace
}  // namespace vars
