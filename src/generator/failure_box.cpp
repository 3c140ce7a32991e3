/*
 * Forms the text of a failed step's box and shows it. For a staged run, the text names the
 * teacher's folder wherever the hidden staging folder's path appeared.
 */
#include "generator/failure_box.h"

#include "platform/error.h"

namespace generator {

std::string OutOfMemoryText() {
  return "An error by Windows memory manager has occurred.\r\n\r\nUnfortunately, the requested "
         "tasks probably require more RAM than available.  Perhaps you need to add RAM to this "
         "computer or otherwise somehow free up memory if you want to accomplish the requested "
         "procedure.";
}

std::string FailureText(long number, const std::string& description,
                        const std::optional<StagedRun>& run) {
  // Out of memory takes precedence even for a staged run, whose extra paragraph is then not added.
  if (number == office::err::kOutOfMemory) return OutOfMemoryText();
  if (!run) return ui::ErrorText(number, description);
  std::string told = description;
  // Every occurrence of the staging path is replaced. The search resumes after the inserted folder
  // name, so that name is not searched again. An empty staging path skips the loop, because find
  // would match an empty string everywhere.
  for (std::size_t at = 0;
       !run->staging.empty() && (at = told.find(run->staging, at)) != std::string::npos;
       at += run->folder.size()) {
    told.replace(at, run->staging.size(), run->folder);
  }
  // The error text is followed by a blank line and the paragraph about the unmade document.
  return ui::ErrorText(number, told) + "\r\n\r\n" + run->document + " was not made. The files in " +
         run->folder + " were left as they were.";
}

void ShowFailure(ui::Host& host, long number, const std::string& description,
                 const std::string& component, const std::optional<StagedRun>& run) {
  ui::MsgBox(host, FailureText(number, description, run), ui::vbCritical | ui::vbOKOnly,
             ui::WarningTitle(component));
}

}  // namespace generator
