// AlertPrompts: the questions the application asks the person at the keyboard while its alerts
// are on, through whatever UI the program installs (Application::SetPrompts).
#pragma once

#include <string>

namespace office::excel {

class AlertPrompts {
 public:
  virtual ~AlertPrompts() = default;
  // Asks a question that Yes (or OK) lets go ahead; true for Yes.
  virtual bool Confirm(const std::string& question) = 0;
};

// The question a save asks, while alerts are on, before it replaces the file `name` (the file's
// name without its folder).
inline std::string ReplaceQuestion(const std::string& name) {
  return "A file named '" + name + "' already exists in this location. Do you want to replace it?";
}

}  // namespace office::excel
