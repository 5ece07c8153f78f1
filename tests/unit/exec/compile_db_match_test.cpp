// Which commands count as compile commands, alone and inside shell scripts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "exec/compile_db_match_internal.h"
#include "exec/shell_choice.h"

namespace exec {
namespace {

// Recognition is tested in three parts. Single commands go through recognise, which needs both the
// shape of a compile and a compiler name or $(CC) value. Scripts go through split, which shows
// each simple command with the directory it would run in. The last test checks which argument
// vectors contain a shell script at all. The helpers turn results into short strings so that the
// tables stay readable.
std::vector<std::string> split_words(const std::string& text) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find(' ', at);
    if (end == std::string::npos) end = text.size();
    // Runs of blanks add no empty words. Quotes are not understood, so the command table does
    // without them.
    if (end > at) words.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// "file -> output" of a recognised compile, "" when not one; `cc_value` is
// what $(CC) expands to.
std::string recognise(const std::string& command, const char* cc_value = "") {
  std::vector<std::string> words = split_words(command);
  compile_entry entry;
  // The shape is checked first, and words[0] is read only once it has been accepted.
  if (!read_compile_shape(words, &entry)) return "";
  if (!is_compiler_name(words[0]) && !is_compiler_value(words[0], cc_value)) return "";
  // The entry must keep the full command, the compiler word included.
  EXPECT_EQ(words, entry.arguments);
  return entry.file + (entry.has_output ? " -> " + entry.output : "");
}

TEST(CompileDbMatch, Commands) {
  struct Case {
    const char* command;
    const char* cc_value;
    const char* want;
  };
  // A target prefix and a version suffix are both allowed, as in arm-none-eabi-g++-12, but gcc-x
  // is not a version. A $(CC) value matches with blanks around it, yet "./wrap -m32" does not
  // match "./wrap". Values of -o, -include, -MF and -MT are passed over when looking for the
  // source, so "-o x.c a.c" compiles a.c. The bare name ".c" is no source.
  const Case cases[] = {
      {"cc -c foo.c", "", "foo.c"},
      {"gcc -O2 -c -o foo.o foo.c", "", "foo.c -> foo.o"},
      {"g++ -c src/a.cpp -obuild/a.o", "", "src/a.cpp -> build/a.o"},
      {"c++ -c a.cxx", "", "a.cxx"},
      {"clang -c a.m", "", "a.m"},
      {"clang++ -c a.cc", "", "a.cc"},
      {"/usr/bin/gcc -c a.C", "", "a.C"},
      {"x86_64-linux-gnu-gcc -c a.c", "", "a.c"},
      {"arm-none-eabi-g++-12 -c a.cpp", "", "a.cpp"},
      {"gcc-12 -c a.c", "", "a.c"},
      {"clang++-14.0 -c a.cc", "", "a.cc"},
      {"gcc.exe -c a.c", "", "a.c"},
      // Not compilers by name, unless $(CC) says so.
      {"mycc -c a.c", "", ""},
      {"gccx -c a.c", "", ""},
      {"gcc-x -c a.c", "", ""},
      {"tcc -c a.c", "", ""},
      {"./wrap -c a.c", "./wrap", "a.c"},
      {"./wrap -c a.c", " ./wrap ", "a.c"},
      {"./wrap -c a.c", "./wrap -m32", ""},
      {"true -c -o x.o x.c", "true", "x.c -> x.o"},
      // Not compiles: no -c, two sources, no source, other programs.
      {"gcc -o prog main.o util.o", "", ""},
      {"gcc -o prog main.c", "", ""},
      {"gcc -c a.c b.c", "", ""},
      {"gcc -c a.s", "", ""},
      {"gcc -c .c", "", ""},
      {"gcc -E a.c", "", ""},
      {"echo -c a.c", "", ""},
      {"rm -f a.c", "", ""},
      // A value of an option is not the source.
      {"gcc -c -include pre.c a.c", "", "a.c"},
      {"gcc -c -o x.c a.c", "", "a.c -> x.c"},
      {"gcc -c -MF dep.c -MT t.c x.c", "", "x.c"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.command);
    EXPECT_EQ(c.want, recognise(c.command, c.cc_value));
  }
}

// Each simple command as "directory: word|word|...".
std::vector<std::string> split(const char* script) {
  std::vector<std::string> result;
  // Scripts start in /top, so a relative cd appears as a path below or beside it.
  for (const shell_command& command : split_shell_script(script, "/top")) {
    std::string line = command.directory + ":";
    for (size_t i = 0; i < command.words.size(); ++i) line += (i == 0 ? " " : "|") + command.words[i];
    result.push_back(line);
  }
  return result;
}

TEST(CompileDbMatch, ShellScripts) {
  struct Case {
    const char* script;
    std::vector<std::string> want;
  };
  // Redirections vanish with their targets, even in mid-command. Leading assignments, if and then
  // are dropped, but fi remains as a command. Substitutions stay unexpanded inside one word. A cd
  // is not listed; it moves the commands after it, so "../other/./x" gives /other/x, and a
  // subshell's cd ends with its parenthesis. When the cd target is an unexpanded $(D), the
  // directory becomes empty. Comments and here-document bodies yield no commands.
  const Case cases[] = {
      {"gcc -c -o a.o a.c && mv a.o b.o", {"/top: gcc|-c|-o|a.o|a.c", "/top: mv|a.o|b.o"}},
      {"a; b || c & d | e\nf", {"/top: a", "/top: b", "/top: c", "/top: d", "/top: e", "/top: f"}},
      {"gcc -c a.c >log 2>&1 -o a.o", {"/top: gcc|-c|a.c|-o|a.o"}},
      {"gcc -c a.c 2> err.txt | tee out", {"/top: gcc|-c|a.c", "/top: tee|out"}},
      {"gcc -c a.c &>log; x", {"/top: gcc|-c|a.c", "/top: x"}},
      {"gcc -c 'my file.c' \"q\\\"x\" a\\ b", {"/top: gcc|-c|my file.c|q\"x|a b"}},
      {"gcc -c a.c \\\n  -o a.o", {"/top: gcc|-c|a.c|-o|a.o"}},
      {"CCACHE_DISABLE=1 gcc -c a.c", {"/top: gcc|-c|a.c"}},
      {"if true; then gcc -c a.c; fi", {"/top: true", "/top: gcc|-c|a.c", "/top: fi"}},
      {"d=`echo a.o | sed 's|o;|x|'`; gcc -MF $d.Tpo -c a.c", {"/top: gcc|-MF|$d.Tpo|-c|a.c"}},
      {"gcc $(echo -c; echo x) \"$(pwd)\" a.c", {"/top: gcc|$(echo -c; echo x)|$(pwd)|a.c"}},
      {"cd sub && gcc -c a.c", {"/top/sub: gcc|-c|a.c"}},
      {"cd ../other/./x && gcc -c a.c", {"/other/x: gcc|-c|a.c"}},
      {"cd /abs; gcc -c a.c", {"/abs: gcc|-c|a.c"}},
      {"(cd sub && gcc -c a.c); gcc -c b.c", {"/top/sub: gcc|-c|a.c", "/top: gcc|-c|b.c"}},
      {"cd $(D) && gcc -c a.c", {": gcc|-c|a.c"}},
      {"gcc -c a.c # comment; x", {"/top: gcc|-c|a.c"}},
      {"cat <<EOF\ngcc -c a.c\nEOF", {"/top: cat"}},
      {"", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(c.want, split(c.script));
  }
}

TEST(CompileDbMatch, ShellScriptOfVector) {
  reset_shell_choice();
  // Arrays rather than literals, because the vectors hold pointers to writable char.
  char sh[] = "/bin/sh", c[] = "-c", ec[] = "-ec", e[] = "-e", script[] = "gcc -c a.c", gcc[] = "gcc";
  char* plain[] = {sh, c, script, nullptr};
  char* posix[] = {sh, ec, script, nullptr};
  char* split_flags[] = {sh, e, c, script, nullptr};
  char* no_c[] = {sh, e, script, nullptr};
  char* direct[] = {gcc, c, script, nullptr};
  // Addresses are compared: the result must be the vector's own script argument, not a copy.
  EXPECT_EQ(script, shell_script_of(plain));
  // A flag word ending in c, such as -ec, introduces the script just as -c does, while -e alone
  // does not.
  EXPECT_EQ(script, shell_script_of(posix));
  EXPECT_EQ(script, shell_script_of(split_flags));
  EXPECT_EQ(nullptr, shell_script_of(no_c));
  // The vector looks like a shell call, but gcc is no shell, so its -c must not be taken as
  // introducing a script.
  EXPECT_EQ(nullptr, shell_script_of(direct));
}

}  // namespace
}  // namespace exec
