// The clipboard the program's office engines share: the plain text that was copied and, beside it,
// the rich content of the engine that copied it, which only that engine reads back. Its text also
// goes to the desktop's clipboard when one is attached (the GUI attaches it; tests do not).
#pragma once

#include <memory>
#include <string>

namespace office {

// What an engine keeps on the clipboard besides the text; each engine derives its own.
class ClipboardContent {
 public:
  virtual ~ClipboardContent() = default;
};

// The desktop's clipboard as the office layer sees it; the GUI implements it with its toolkit.
class DesktopClipboard {
 public:
  virtual ~DesktopClipboard() = default;
  // Puts plain text on the desktop's clipboard. Must not throw.
  virtual void SetText(const std::string& text) = 0;
  // Empties the desktop's clipboard. Must not throw.
  virtual void Clear() = 0;
};

class Clipboard {
 public:
  // Holds text and the rich content that goes with it (null for text alone), replacing what it
  // held; the text also goes to the desktop clipboard.
  void Set(std::string text, std::shared_ptr<const ClipboardContent> rich = nullptr);
  // Empties this clipboard and the desktop's.
  void Clear();
  bool Empty() const { return !has_content_; }
  const std::string& Text() const { return text_; }
  // The rich content, or null when there is none (text alone, or empty).
  const std::shared_ptr<const ClipboardContent>& Rich() const { return rich_; }
  // The desktop clipboard that receives the text (not owned; null: none).
  void AttachDesktop(DesktopClipboard* desktop) { desktop_ = desktop; }

 private:
  bool has_content_ = false;
  std::string text_;
  std::shared_ptr<const ClipboardContent> rich_;
  DesktopClipboard* desktop_ = nullptr;
};

}  // namespace office
