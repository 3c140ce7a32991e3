#include "platform/associated_program.h"

#include "platform/process.h"

namespace platform {

bool OpenWithAssociatedProgram(const std::string& path, const std::string& launcher,
                               std::chrono::milliseconds grace) {
  const StartOutcome outcome = StartProgramWatched({launcher, path}, grace);
  return outcome == StartOutcome::kSucceeded || outcome == StartOutcome::kStillRunning;
}

}  // namespace platform
