#include "shell/host_document_prompts.h"

namespace shell {

office::word::SaveAnswer HostDocumentPrompts::AskSaveChanges(const std::string& document_name) {
  switch (ui::MsgBox(host_, "Do you want to save the changes you made to " + document_name + "?",
                     ui::vbYesNoCancel | ui::vbExclamation)) {
    case ui::vbYes:
      return office::word::SaveAnswer::kYes;
    case ui::vbNo:
      return office::word::SaveAnswer::kNo;
    default:
      return office::word::SaveAnswer::kCancel;
  }
}

std::optional<std::string> HostDocumentPrompts::AskSavePath(const std::string&) {
  return std::nullopt;
}

}  // namespace shell
