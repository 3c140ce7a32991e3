// The box a step of a document request shows when it fails.
#pragma once

#include <optional>
#include <string>

#include "ui/host.h"

namespace generator {

// A run whose files are made in a hidden staging folder and placed in the teacher's folder once
// all of them are made.
struct StagedRun {
  std::string document;  // the document's name, as the teacher gave it
  std::string staging;   // the hidden folder the files are made in
  std::string folder;    // the folder the teacher chose
};

// What the teacher is told when a step runs out of memory (error 5287).
std::string OutOfMemoryText();

// The text of a failure: the out-of-memory text for error 5287, else the error's number and
// description. For a staged run the description names the teacher's folder in place of the hidden
// one, and a last paragraph says that the document was not made and the folder's files were left
// as they were.
std::string FailureText(long number, const std::string& description,
                        const std::optional<StagedRun>& run = std::nullopt);

// The failure's text under the component's warning title, critical with OK only.
void ShowFailure(ui::Host& host, long number, const std::string& description,
                 const std::string& component, const std::optional<StagedRun>& run = std::nullopt);

}  // namespace generator
