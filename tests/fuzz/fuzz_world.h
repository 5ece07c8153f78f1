// What every fuzz target shares: a confined process (no child processes, no
// files outside a private scratch directory), fatal errors that end one input
// instead of the process, and a fresh in-memory state before each input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

// Where a target's inputs run: "work" (emptied before each input) or the
// fixed tree of files and directories the wildcard targets list.
enum class workplace { work, tree };

// Once per process: the tables, the scratch directory (with "work/" and the
// small fixed "tree/" in it; `place` is the working directory of the runs),
// the confinement to it, standard output sent to a null sink, and the exit
// interceptor.
void start_world(workplace place);

// Puts the run-wide state (variables, files, rules, interned names, switches,
// expansion and reading state) back to how a fresh process has it, and
// removes what the previous input wrote into the scratch directory.
void fresh_world();

// Runs `body(context)` in the working directory of the runs (libFuzzer's
// own is restored after it); a fatal error inside it ends the body and
// returns here.  Returns the exit status the run would have ended with (-1 when the
// body returned normally).  Descriptors the body left open are closed.
int run_guarded(void (*body)(void* context), void* context);

// The input as a terminated text (NUL bytes kept, so the reader sees them).
std::string input_text(const uint8_t* data, size_t size);

}  // namespace fuzz
