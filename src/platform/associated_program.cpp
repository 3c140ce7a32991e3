#include "platform/associated_program.h"

#include "platform/process.h"

namespace platform {

bool OpenWithAssociatedProgram(const std::string& path, const std::string& launcher) {
  return StartProgram({launcher, path});
}

}  // namespace platform
