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

Flags build(bool all, bool for_makefiles) {
  const vars::var_record* var = build_makeflags(all, for_makefiles);
  const vars::var_record* mflags = vars::lookup_var("MFLAGS", 6);
  EXPECT_EQ(var, vars::lookup_var("MAKEFLAGS", 9));
  return {var->value, mflags->value};
}

TEST_F(Makeflags, Texts) {
  struct Case {
    const char* name;
    void (*set)();
    bool all;
    bool for_makefiles;
    const char* makeflags;
    const char* mflags;
  };
  const Case cases[] = {
      {"none", [] {}, true, false, "", ""},
      {"-k -s -j4", [] { run::opt_keep_going = run::opt_silent = 1; run::job_slot_limit = 4; }, true, false, "ks -j4", "-ks -j4"},
      {"-j4", [] { run::job_slot_limit = 4; }, true, false, " -j4", "-j4"},
      {"-k -j4 without all", [] { run::opt_keep_going = 1; run::job_slot_limit = 4; }, false, false, "k", "-k"},
      {"jobserver",
       [] {
         run::job_slot_limit = 0;
         run::opt_jobserver_name = strdup("qormake_semaphore_123");
       },
       true, false, " -j --jobserver-fds=qormake_semaphore_123", "-j --jobserver-fds=qormake_semaphore_123"},
      {"-n -k", [] { run::opt_just_print = run::opt_keep_going = 1; }, true, false, "kn", "-kn"},
      {"-n -k for makefiles", [] { run::opt_just_print = run::opt_keep_going = 1; }, true, true, "k", "-k"},
      {"-S", [] { run::opt_keep_going = 0; }, true, false, "", ""},
      {"--trace", [] { run::opt_trace = 1; }, true, false, " --trace", "--trace"},
      {"-k --trace", [] { run::opt_keep_going = run::opt_trace = 1; }, true, false, "k --trace", "-k --trace"},
      {"-Otarget -l2.5",
       [] {
         run::opt_sync_text = strdup("target");
         run::opt_max_load = 2.5;
       },
       true, false, " -l2.5 -Otarget", "-l2.5 -Otarget"},
      {"-l without value", [] { run::opt_max_load = -1.0; }, true, false, "", ""},
      {"--debug", [] { text_list_append(&run::opt_debug_words, strdup("basic")); }, true, false, " --debug=basic",
       "--debug=basic"},
      {"quoting",
       [] {
         run::opt_silent = 1;
         text_list_append(&run::opt_include_dirs, "a b\\c");
         run::opt_sync_mutex = strdup("$x\ty");
       },
       true, false, "s -Ia\\ b\\\\c --sync-mutex=$$x\\\ty", "-s -Ia\\ b\\\\c --sync-mutex=$$x\\\ty"},
      {"never passed",
       [] {
         run::opt_help = 1;
         text_list_append(&run::opt_makefiles, "m");
         text_list_append(&run::opt_directories, "d");
         text_list_append(&run::opt_old_files, "o");
         text_list_append(&run::opt_new_files, "w");
       },
       true, false, "", ""},
      {"eval only", [] { text_list_append(&run::opt_eval_texts, strdup("X=1")); }, true, false, " $(-*-eval-flags-*-)", ""},
      {"-k and eval", [] { run::opt_keep_going = 1; text_list_append(&run::opt_eval_texts, strdup("X=1")); }, true, false,
       "k $(-*-eval-flags-*-)", "-k"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_state();
    c.set();
    const Flags got = build(c.all, c.for_makefiles);
    EXPECT_EQ(c.makeflags, got.makeflags);
    EXPECT_EQ(c.mflags, got.mflags);
  }
}

TEST_F(Makeflags, CommandLineAssignments) {
  decode({"-k", "A=1"});
  EXPECT_EQ("k -- $(MAKEOVERRIDES)", build(true, false).makeflags);
  EXPECT_EQ("k", build(false, false).makeflags);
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
  run::opt_env_overrides = 1;
  EXPECT_EQ("e", build(true, false).makeflags);
  EXPECT_EQ(vars::origin_env_override, vars::lookup_var("MAKEFLAGS", 9)->origin);
}

}  // namespace
}  // namespace driver
