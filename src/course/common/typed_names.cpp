/*
 * Checks the names a teacher types, each returning nullopt for a usable text or else a message
 * naming it; the term and course number are tested only for the refused characters, lab labels
 * also for emptiness, dot names and platform::FileNamePartFault, and repeated labels with letter
 * case ignored.
 */
#include "course/common/typed_names.h"

#include "platform/case_folding.h"
#include "platform/file_names.h"

namespace course {
namespace {

// Separators of folders, and the two characters at which the settings reader cuts a value.
constexpr const char* kRefused = "/\\,:";

bool HoldsRefused(const std::string& text) {
  return text.find_first_of(kRefused) != std::string::npos;
}

// Builds the shared message, e.g. ("The term", "A/B", why) gives: The term "A/B" cannot be used:
// why.
std::string CannotName(const std::string& what, const std::string& text, const std::string& why) {
  return what + " \"" + text + "\" cannot be used: " + why;
}

std::optional<std::string> RosterNameFault(const std::string& what, const std::string& text) {
  if (!HoldsRefused(text)) return std::nullopt;
  return CannotName(what, text,
                    "it names the roster file and is read back from the course settings file, so "
                    "it may not hold \"/\", \"\\\", \",\" or \":\".");
}

}  // namespace

std::optional<std::string> TermFault(const std::string& term) {
  return RosterNameFault("The term", term);
}

std::optional<std::string> CourseNumberFault(const std::string& number) {
  return RosterNameFault("The course number", number);
}

std::optional<std::string> LabLabelFault(const std::string& label) {
  // Empty is tested first, before the platform check sees it.
  if (label.empty()) {
    return "The label \"\" is empty: a label names a lab's files and takes that lab's "
           "students, so each lab needs one.";
  }
  // A label free of the four characters and not a dot name goes to the platform check; every other
  // label gets the one message below, which covers both causes.
  if (!HoldsRefused(label) && label != "." && label != "..") {
    return platform::FileNamePartFault("The label", label);
  }
  return CannotName("The label", label,
                    "a label names the lab and courier files in the grades folder and is read "
                    "back from the course settings file, so it may not hold \"/\", \"\\\", \",\" "
                    "or \":\", nor be \".\" or \"..\".");
}

std::optional<std::string> LabelsPathFault(const std::vector<std::string>& labels) {
  for (const std::string& label : labels) {
    // An empty label names no file of its own: it only joins the parts around it.
    if (label.empty()) continue;
    // Only the first failing label is reported; the labels after it are not checked.
    if (auto fault = platform::FileNamePartFault("The lab label", label)) return fault;
  }
  return std::nullopt;
}

std::optional<std::string> RepeatedLabelFault(const std::string& label,
                                              const std::vector<std::string>& given) {
  for (const std::string& other : given) {
    // Letter case ignored: "lab" given after "Lab" is refused.
    if (platform::EqualsNoCase(other, label)) {
      return "The label \"" + label +
             "\" is given already: each lab needs a label of its own, or the second lab's "
             "files replace the first one's.";
    }
  }
  return std::nullopt;
}

std::optional<std::string> ExamNumberFault(const std::string& text) {
  // Exactly one character from 1 to 4: "01", " 2" and "4.0" are all refused.
  if (text.size() == 1 && text[0] >= '1' && text[0] <= '4') return std::nullopt;
  return "The exam number to transfer is \"" + text + "\". It must be a whole number from 1 to 4.";
}

}  // namespace course
