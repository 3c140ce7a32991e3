// shell::HostDocumentPrompts: Word's questions to the person at the keyboard, asked through the
// program's host: whether to save a changed document that is being closed. A path for a document
// never saved is not asked: that answer is Cancel.
#pragma once

#include "office/word/object_model/application.h"
#include "ui/host.h"

namespace shell {

class HostDocumentPrompts : public office::word::DocumentPrompts {
 public:
  // The host must outlive the prompts.
  explicit HostDocumentPrompts(ui::Host& host) : host_(host) {}

  // Yes, No or Cancel to "Do you want to save the changes you made to <name>?".
  office::word::SaveAnswer AskSaveChanges(const std::string& document_name) override;
  // Always nullopt (Cancel).
  std::optional<std::string> AskSavePath(const std::string& document_name) override;

 private:
  ui::Host& host_;
};

}  // namespace shell
