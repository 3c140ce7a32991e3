#include "platform/process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cassert>
#include <cerrno>
#include <thread>

extern char** environ;

namespace platform {
namespace {

// Where a started program's standard input, output and error go.
enum class Streams { kInherited, kDiscarded };

// Whether the started program leads a process group of its own, so that it can be ended with
// everything it started.
enum class Group { kOurs, kOwn };

// Starts the program without a shell. Returns its process id, or nullopt when it could not start.
std::optional<pid_t> Spawn(const std::vector<std::string>& args, Streams streams, Group group) {
  assert(!args.empty() && "a program to run needs at least its own name");
  std::vector<std::string> copy = args;
  std::vector<char*> argv;
  for (std::string& a : copy) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  if (streams == Streams::kDiscarded) {
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  }
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  if (group == Group::kOwn) {
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
    posix_spawnattr_setpgroup(&attributes, 0);  // a group led by the program itself
  }
  pid_t pid = 0;
  const int rc = posix_spawnp(&pid, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return std::nullopt;
  return pid;
}

}  // namespace

bool StartProgram(const std::vector<std::string>& args) {
  return StartProgramWatched(args, std::chrono::milliseconds(0)) != StartOutcome::kNotStarted;
}

StartOutcome StartProgramWatched(const std::vector<std::string>& args,
                                 std::chrono::milliseconds grace) {
  const std::optional<pid_t> pid = Spawn(args, Streams::kInherited, Group::kOurs);
  if (!pid) return StartOutcome::kNotStarted;
  const auto deadline = std::chrono::steady_clock::now() + grace;
  while (true) {
    int status = 0;
    const pid_t done = waitpid(*pid, &status, WNOHANG);
    if (done == *pid) {
      return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? StartOutcome::kSucceeded
                                                           : StartOutcome::kFailed;
    }
    if ((done < 0 && errno != EINTR) || std::chrono::steady_clock::now() >= deadline) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  // Reap the program when it ends so that it leaves no zombie behind; nobody waits for it.
  std::thread([pid = *pid] {
    int status = 0;
    waitpid(pid, &status, 0);
  }).detach();
  return StartOutcome::kStillRunning;
}

std::optional<int> RunProgram(const std::vector<std::string>& args, std::chrono::seconds timeout) {
  const std::optional<pid_t> pid = Spawn(args, Streams::kDiscarded, Group::kOwn);
  if (!pid) return std::nullopt;
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  int status = 0;
  while (true) {
    const pid_t done = waitpid(*pid, &status, WNOHANG);
    if (done == *pid) break;
    if (done < 0 && errno != EINTR) return std::nullopt;
    if (std::chrono::steady_clock::now() > deadline) {
      kill(-*pid, SIGKILL);  // the program and whatever it started (a converter's workers)
      waitpid(*pid, &status, 0);
      return std::nullopt;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  if (!WIFEXITED(status)) return std::nullopt;
  return WEXITSTATUS(status);
}

}  // namespace platform
