// Prompts for the engine's questions that answer from a script and record what they were asked.
#pragma once

#include <string>
#include <vector>

#include "office/excel/object_model/alert_prompts.h"

namespace office::excel::testing {

class ScriptedPrompts : public AlertPrompts {
 public:
  explicit ScriptedPrompts(bool answer) : answer_(answer) {}
  bool Confirm(const std::string& question) override {
    asked.push_back(question);
    return answer_;
  }
  std::vector<std::string> asked;

 private:
  bool answer_;
};

}  // namespace office::excel::testing
