// The option scanner over the program's own tables: results in argument
// order, argument forms, long-name prefixes and the error texts.
#include "driver/option_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "driver/switch_table.h"

namespace driver {
namespace {

// Scans `args` (argv[0] added) and renders each result: "k", "j=4", "j"
// (no argument), "arg:goal", "?", "end@N" with the index left to the caller.
std::string scan_all(std::vector<const char*> args, const long_option* table, std::string* errors,
                     bool print_errors = true) {
  // The scan starts behind argv[0], so a program name is put in front; indexes such as end@2
  // therefore count it.
  args.insert(args.begin(), "qormake");
  // One scan object serves all the calls, as it carries the position in the vector and within a
  // group like "-ks" from one call to the next.
  option_scan scan;
  scan.print_errors = print_errors;
  std::string out;
  testing::internal::CaptureStderr();
  for (;;) {
    const int code =
        next_option(&scan, static_cast<int>(args.size()), args.data(), short_option_text(), table, "qormake");
    if (!out.empty()) out += ' ';
    if (code == scan_end) {
      out += "end@" + std::to_string(scan.next_index);
      break;
    }
    if (code == scan_argument) {
      out += std::string("arg:") + scan.argument;
    } else if (code == scan_error) {
      out += '?';
    } else {
      // Codes from 128 up belong to options without a letter and are printed as numbers, so
      // --debug shows as 128.
      out += code < 128 ? std::string(1, static_cast<char>(code)) : std::to_string(code);
      // Null means no argument was given, while an empty one still prints '=': "--debug" gives
      // "128" but "--debug=" gives "128=".
      if (scan.argument != nullptr) out += std::string("=") + scan.argument;
    }
  }
  *errors = testing::internal::GetCapturedStderr();
  return out;
}

TEST(OptionParser, TablesFollowTheSwitchTable) {
  // One colon after a letter means a required argument and two an optional one. The leading '-'
  // goes with returning plain words in place, between the options.
  EXPECT_STREQ("-bBdDehikLmnpqrRsStvwC:f:I:j::l::o:O::W:", short_option_text());
  const long_option* table = long_option_table();
  size_t count = 0;
  while (table[count].name != nullptr) ++count;
  // Nine alias names follow the rows of the switch table, before the entry with the null name that
  // ends the list.
  ASSERT_EQ(switch_count + 9, count);
  // The row is kept with an empty name so that positions still match the switch table.
  EXPECT_STREQ("", table[0].name);  // -b has no long name
  EXPECT_STREQ("always-make", table[1].name);
  EXPECT_EQ(arg_optional, table[23].has_arg);  // jobs
  EXPECT_EQ(arg_required, table[21].has_arg);  // file
  EXPECT_STREQ("quiet", table[switch_count].name);
  EXPECT_STREQ("makefile", table[switch_count + 8].name);
  EXPECT_EQ('f', table[switch_count + 8].code);
}

TEST(OptionParser, Results) {
  struct Case {
    std::vector<const char*> args;
    const char* want;
    const char* errors;
  };
  // A required argument takes the next word even if it starts with a dash, so "-f -x.mk" gives
  // "f=-x.mk". An optional one must be attached: "-O target" leaves "target" as a plain word. A
  // long name may be shortened while its matches agree. "--" ends the scan at once, with the index
  // on the first word after it.
  const Case cases[] = {
      {{"-k", "goal", "-s", "A=1"}, "k arg:goal s arg:A=1 end@5", ""},
      {{"-ks", "-"}, "k s arg:- end@3", ""},
      {{"-Otarget"}, "O=target end@2", ""},
      {{"-O", "target"}, "O arg:target end@3", ""},
      {{"-j", "-k"}, "j k end@3", ""},
      {{"--jobs=4", "--jobs", "4"}, "j=4 j arg:4 end@4", ""},
      {{"-f", "-x.mk", "-kfa.mk"}, "f=-x.mk k f=a.mk end@4", ""},
      {{"--file", "a", "--makef=b", "--debug"}, "f=a f=b 128 end@5", ""},
      {{"--jobs"}, "j end@2", ""},
      {{"--debug="}, "128= end@2", ""},
      {{"--dry", "--re", "--quiet"}, "n n s end@4", ""},
      {{"-k", "--", "-s", "x"}, "k end@3", ""},
      {{"-x", "-k"}, "? k end@3", "qormake: invalid option -- x\n"},
      {{"-k-"}, "k ? end@2", "qormake: invalid option -- -\n"},
      {{"-f"}, "? end@2", "qormake: option requires an argument -- f\n"},
      {{"-kC"}, "k ? end@2", "qormake: option requires an argument -- C\n"},
      {{"--bogus=1", "a"}, "? arg:a end@3", "qormake: unrecognized option '--bogus=1'\n"},
      {{"--no"}, "? end@2", "qormake: option '--no' is ambiguous\n"},
      {{"--job=2"}, "? end@2", "qormake: option '--job=2' is ambiguous\n"},
      {{"--assume"}, "? end@2", "qormake: option '--assume' is ambiguous\n"},
      {{"--tou=1"}, "? end@2", "qormake: option '--touch' doesn't allow an argument\n"},
      {{"--fil"}, "? end@2", "qormake: option '--fil' requires an argument\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.want);
    std::string errors;
    EXPECT_EQ(c.want, scan_all(c.args, long_option_table(), &errors));
    EXPECT_EQ(c.errors, errors);
  }
}

TEST(OptionParser, PrefixesOfOneOptionAreNotAmbiguous) {
  // "--al" fits three entries with the same code, yet the last needs an argument and the others
  // take none, so the choice matters and the scan reports an error.
  const long_option table[] = {{"alpha", arg_none, 'a'},
                               {"alpha-too", arg_none, 'a'},
                               {"alpha-arg", arg_required, 'a'},
                               {}};
  std::string errors;
  EXPECT_EQ("? end@2", scan_all({"--al"}, table, &errors));
  // Without that entry the matches agree in both code and argument rule, so either will do and 'a'
  // is returned.
  const long_option same[] = {{"alpha", arg_none, 'a'}, {"alpha-too", arg_none, 'a'}, {}};
  EXPECT_EQ("a end@2", scan_all({"--al"}, same, &errors));
  EXPECT_EQ("", errors);
}

TEST(OptionParser, QuietScanPrintsNothing) {
  std::string errors;
  // Turning the messages off does not change the results: each of the four bad words still yields
  // an error.
  EXPECT_EQ("? ? ? ? end@5", scan_all({"-x", "--no", "--bogus", "-f"}, long_option_table(), &errors, false));
  EXPECT_EQ("", errors);
}

TEST(OptionParser, ArgumentPositions) {
  struct Case {
    std::vector<const char*> args;
    int index;
    size_t offset;
    bool long_form;
  };
  // An attached argument is located inside its option word: "--file=" is 7 characters, so "a"
  // starts at offset 7 of word 1. A separate argument has its own index and offset 0. These are
  // the same triples that reexec_arguments takes as origins.
  const Case cases[] = {
      {{"-f", "a"}, 2, 0, false},        {{"-fa"}, 1, 2, false},
      {{"-kfa"}, 1, 3, false},           {{"--file=a"}, 1, 7, true},
      {{"--makefile", "a"}, 2, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.back());
    std::vector<const char*> args = c.args;
    args.insert(args.begin(), "qormake");
    option_scan scan;
    int code = 0;
    // Steps over options in front, such as the 'k' of "-kfa". Stopping at scan_end as well keeps
    // the loop finite if 'f' is never reported.
    do {
      code = next_option(&scan, static_cast<int>(args.size()), args.data(), short_option_text(),
                         long_option_table(), "qormake");
    } while (code != 'f' && code != scan_end);
    // Ends the test here if 'f' was not found, since the position fields would then mean nothing.
    ASSERT_EQ('f', code);
    EXPECT_EQ(c.index, scan.argument_index);
    EXPECT_EQ(c.offset, scan.argument_offset);
    EXPECT_EQ(c.long_form, scan.long_form);
    EXPECT_STREQ("a", scan.argument);
  }
}

}  // namespace
}  // namespace driver
