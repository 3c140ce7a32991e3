// Starting other programs: always a program and its arguments, never a shell command line.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace platform {

// Starts the program and does not wait for it; its exit is collected in the background so that
// it leaves no zombie. args[0] names the program: a path, or a name looked up on PATH. Its
// standard input, output and error are the program's own. Returns false when it could not start.
bool StartProgram(const std::vector<std::string>& args);

// What a program started by StartProgramWatched did in its first moments.
enum class StartOutcome { kNotStarted, kStillRunning, kSucceeded, kFailed };

// Starts the program as StartProgram does and waits at most `grace` for it to end: kSucceeded
// when it ended by then with status 0, kFailed with another status or by a signal, kStillRunning
// when it still runs (its exit is then collected in the background), kNotStarted when it could
// not start.
StartOutcome StartProgramWatched(const std::vector<std::string>& args,
                                 std::chrono::milliseconds grace);

// Runs the program (args[0] as for StartProgram) with its standard input, output and error on
// /dev/null, in a process group of its own, and waits for it, at most `timeout`; one still running
// then is killed with every process of its group (what it started and left in it). Returns its
// exit status; nullopt when it could not start, ran past the timeout or was ended by a signal.
std::optional<int> RunProgram(const std::vector<std::string>& args, std::chrono::seconds timeout);

}  // namespace platform
