// The desktop's clipboard for the office engines' shared clipboard, through Qt.
#pragma once

#include "office/common/clipboard.h"

namespace ui::qt {

// Needs a QGuiApplication for as long as it is attached.
class QtDesktopClipboard : public office::DesktopClipboard {
 public:
  void SetText(const std::string& text) override;
  void Clear() override;
};

}  // namespace ui::qt
