/*
 * Keeps the text, the rich content and the flag in step, and mirrors each Set and Clear to the
 * desktop clipboard.
 */
#include "office/common/clipboard.h"

namespace office {

void Clipboard::Set(std::string text, std::shared_ptr<const ClipboardContent> rich) {
  text_ = std::move(text);
  rich_ = std::move(rich);
  // Set even for empty text, so Empty() is false after Set("").
  has_content_ = true;
  if (desktop_) desktop_->SetText(text_);
}

void Clipboard::Clear() {
  text_.clear();
  rich_.reset();
  has_content_ = false;
  if (desktop_) desktop_->Clear();
}

}  // namespace office
