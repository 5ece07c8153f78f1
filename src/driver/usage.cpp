// The usage text of --help and of a bad command line.
#include <cstdio>

#include "run/run_state.h"
#include "run/settings.h"
#include "driver/options.h"
#include "driver/driver.h"

namespace driver {

namespace {

// The usage text is a fixed list of lines that show_usage writes between a heading with the
// program name and a closing line with the build host. It is not generated from switch_table, so a
// change to an option's name or argument there has to be repeated here by hand. Adjacent literals
// without a comma form one entry, which is how an option with a long heading carries its
// description on a second line.
const char* const help_lines[] = {
    "Options:\n",
    "  -b, -m                      Ignored for compatibility.\n",
    "  -B, --always-make           Unconditionally make all targets.\n",
    "  -C DIRECTORY, --directory=DIRECTORY\n"
    "                              Change to DIRECTORY before doing anything.\n",
    "  -d                          Print lots of debugging information.\n",
    "  --debug[=FLAGS]             Print various types of debugging information.\n",
    "  -e, --environment-overrides\n"
    "                              Environment variables override makefiles.\n",
    "  --eval=STRING               Evaluate STRING as a makefile statement.\n",
    "  -f FILE, --file=FILE, --makefile=FILE\n"
    "                              Read FILE as a makefile.\n",
    "  -h, --help                  Print this message and exit.\n",
    "  -i, --ignore-errors         Ignore errors from recipes.\n",
    "  -I DIRECTORY, --include-dir=DIRECTORY\n"
    "                              Search DIRECTORY for included makefiles.\n",
    "  -j [N], --jobs[=N]          Allow N jobs at once; infinite jobs with no arg.\n",
    "  -k, --keep-going            Keep going when some targets can't be made.\n",
    "  -l [N], --load-average[=N], --max-load[=N]\n"
    "                              Don't start multiple jobs unless load is below N.\n",
    "  -L, --check-symlink-times   Use the latest mtime between symlinks and target.\n",
    "  -n, --just-print, --dry-run, --recon\n"
    "                              Don't actually run any recipe; just print them.\n",
    "  -o FILE, --old-file=FILE, --assume-old=FILE\n"
    "                              Consider FILE to be very old and don't remake it.\n",
    "  -O[TYPE], --output-sync[=TYPE]\n"
    "                              Synchronize output of parallel jobs by TYPE.\n",
    "  -p, --print-data-base       Print make's internal database.\n",
    "  -q, --question              Run no recipe; exit status says if up to date.\n",
    "  -r, --no-builtin-rules      Disable the built-in implicit rules.\n",
    "  -R, --no-builtin-variables  Disable the built-in variable settings.\n",
    "  -s, --silent, --quiet       Don't echo recipes.\n",
    "  -S, --no-keep-going, --stop\n"
    "                              Turns off -k.\n",
    "  -t, --touch                 Touch targets instead of remaking them.\n",
    "  --trace                     Print tracing information.\n",
    "  -v, --version               Print the version number of make and exit.\n",
    "  -w, --print-directory       Print the current directory.\n",
    "  --no-print-directory        Turn off -w, even if it was turned on implicitly.\n",
    "  -W FILE, --what-if=FILE, --new-file=FILE, --assume-new=FILE\n"
    "                              Consider FILE to be infinitely new.\n",
    "  --warn-undefined-variables  Warn when an undefined variable is referenced.\n",
};

}  // namespace

// Only prints; decode_switches ends the program afterwards, with status 2 for a bad command line
// and 0 for --help.
void show_usage(bool bad) {
  // Reached with version set when -v is combined with -h or with a bad switch; the version text is
  // then requested before the usage.
  if (run::settings.version) show_version();
  // Requested help goes to standard output, where it can be piped; after an error it goes to
  // standard error and stays out of the normal output.
  FILE* stream = bad ? stderr : stdout;
  std::fprintf(stream, "Usage: %s [options] [target] ...\n", run::self_name);
  // Written with fputs and not as a format, so a percent sign in a help line would need no
  // doubling. Each entry must bring its own newline.
  for (const char* line : help_lines) std::fputs(line, stream);
  // QORMAKE_HOST is a macro and must expand to a string for %s.
  std::fprintf(stream, "\nThis program built for %s\n", QORMAKE_HOST);
}

}  // namespace driver
