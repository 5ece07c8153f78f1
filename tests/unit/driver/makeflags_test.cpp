// build_makeflags: the MAKEFLAGS and MFLAGS texts for given switch values.
#include "options_fixture.h"
#include "run/settings.h"

namespace driver {
namespace {

using Makeflags = OptionsFixture;

struct Flags {
  std::string makeflags;
  std::string mflags;
};

// Copies both texts out of the variable records, so a later build that redefines the variables
// cannot change a result already returned.
Flags build(bool all, bool for_makefiles) {
  const vars::var_record* var = build_makeflags(all, for_makefiles);
  const vars::var_record* mflags = vars::lookup_var("MFLAGS", 6);
  // The returned record must be the one that a look-up of MAKEFLAGS finds.
  EXPECT_EQ(var, vars::lookup_var("MAKEFLAGS", 9));
  return {var->value, mflags->value};
}

TEST_F(Makeflags, Texts) {
  struct Case {
    const char* name;
    // A plain function pointer suffices because the lambdas capture nothing and change only global
    // settings.
    void (*set)();
    // When false, options that carry an argument and command-line assignments are left out and
    // only the letters remain.
    bool all;
    // When true, -n is left out, so "kn" shrinks to "k".
    bool for_makefiles;
    const char* makeflags;
    const char* mflags;
  };
  // MAKEFLAGS opens with the bare letters and no dash; without letters it opens with a blank, as
  // in " -j4". MFLAGS puts a dash before the letters and has no leading blank. The order is fixed
  // by the builder, not by the order in which the settings were made.
  const Case cases[] = {
      {"none", [] {}, true, false, "", ""},
      {"-k -s -j4",
       [] {
         run::settings.keep_going = run::settings.silent = true;
         run::settings.job_slot_limit = 4;
       },
       true, false, "ks -j4", "-ks -j4"},
      {"-j4", [] { run::settings.job_slot_limit = 4; }, true, false, " -j4", "-j4"},
      {"-k -j4 without all",
       [] {
         run::settings.keep_going = true;
         run::settings.job_slot_limit = 4;
       },
       false, false, "k", "-k"},
      {"jobserver",
       [] {
         // A limit of 0 is written as -j without a number, next to the jobserver name.
         run::settings.job_slot_limit = 0;
         run::settings.jobserver_name = strdup("qormake_semaphore_123");
       },
       true, false, " -j --jobserver-fds=qormake_semaphore_123", "-j --jobserver-fds=qormake_semaphore_123"},
      {"-n -k", [] { run::settings.just_print = run::settings.keep_going = true; }, true, false, "kn", "-kn"},
      {"-n -k for makefiles", [] { run::settings.just_print = run::settings.keep_going = true; }, true, true,
       "k", "-k"},
      {"-S", [] { run::settings.keep_going = false; }, true, false, "", ""},
      {"--trace", [] { run::settings.trace = true; }, true, false, " --trace", "--trace"},
      {"-k --trace", [] { run::settings.keep_going = run::settings.trace = true; }, true, false, "k --trace",
       "-k --trace"},
      {"-Otarget -l2.5",
       [] {
         // Set first but written last: -l comes before -O in both texts.
         run::settings.sync_text = strdup("target");
         run::settings.max_load = 2.5;
       },
       true, false, " -l2.5 -Otarget", "-l2.5 -Otarget"},
      {"-l without value", [] { run::settings.max_load = -1.0; }, true, false, "", ""},
      {"--debug", [] { text_list_append(&run::settings.debug_words, strdup("basic")); }, true, false,
       " --debug=basic", "--debug=basic"},
      {"quoting",
       [] {
         run::settings.silent = true;
         text_list_append(&run::settings.include_dirs, "a b\\c");
         // The '$' is doubled because the stored text will be expanded, which turns "$$" back into
         // one.
         run::settings.sync_mutex = strdup("$x\ty");
       },
       true, false, "s -Ia\\ b\\\\c --sync-mutex=$$x\\\ty", "-s -Ia\\ b\\\\c --sync-mutex=$$x\\\ty"},
      {"never passed",
       [] {
         // These five settings leave no trace in either text, even with all set to true.
         run::settings.help = true;
         text_list_append(&run::settings.makefiles, "m");
         text_list_append(&run::settings.directories, "d");
         text_list_append(&run::settings.old_files, "o");
         text_list_append(&run::settings.new_files, "w");
       },
       true, false, "", ""},
      {"eval only", [] { text_list_append(&run::settings.eval_texts, strdup("X=1")); }, true, false,
       " $(-*-eval-flags-*-)", ""},
      {"-k and eval",
       [] {
         run::settings.keep_going = true;
         // Eval texts are passed as a reference to a variable, not spelled out, and MFLAGS omits
         // them altogether.
         text_list_append(&run::settings.eval_texts, strdup("X=1"));
       },
       true, false, "k $(-*-eval-flags-*-)", "-k"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Settings from the case before would otherwise show up in this one's texts.
    fresh_state();
    c.set();
    const Flags got = build(c.all, c.for_makefiles);
    EXPECT_EQ(c.makeflags, got.makeflags);
    EXPECT_EQ(c.mflags, got.mflags);
  }
}

TEST_F(Makeflags, CommandLineAssignments) {
  decode({"-k", "A=1"});
  // The assignments themselves are not copied: "--" ends the options and a reference to
  // MAKEOVERRIDES stands in for them.
  EXPECT_EQ("k -- $(MAKEOVERRIDES)", build(true, false).makeflags);
  EXPECT_EQ("k", build(false, false).makeflags);
  // Drops the earlier -k, so the second text has no letters and starts with a blank.
  reset_options_for_tests();
  decode({"A=1"});
  EXPECT_EQ(" -- $(MAKEOVERRIDES)", build(true, false).makeflags);
}

TEST_F(Makeflags, Origins) {
  build(true, false);
  EXPECT_EQ(vars::origin_file, vars::lookup_var("MAKEFLAGS", 9)->origin);
  EXPECT_EQ(vars::origin_environment, vars::lookup_var("MFLAGS", 6)->origin);
  EXPECT_TRUE(vars::lookup_var("MAKEFLAGS", 9)->recursive);
  EXPECT_TRUE(vars::lookup_var("MFLAGS", 6)->recursive);
  // The switch acts twice: it adds its own letter 'e' to the text and raises the origin of
  // MAKEFLAGS to the overriding one.
  run::settings.env_overrides = true;
  EXPECT_EQ("e", build(true, false).makeflags);
  EXPECT_EQ(vars::origin_env_override, vars::lookup_var("MAKEFLAGS", 9)->origin);
}

}  // namespace
}  // namespace driver
