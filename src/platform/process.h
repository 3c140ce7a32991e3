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

// Runs the program (args[0] as for StartProgram) with its standard input, output and error on
// /dev/null, in a process group of its own, and waits for it, at most `timeout`; one still running
// then is killed with every process of its group (what it started and left in it). Returns its
// exit status; nullopt when it could not start, ran past the timeout or was ended by a signal.
std::optional<int> RunProgram(const std::vector<std::string>& args, std::chrono::seconds timeout);

}  // namespace platform
