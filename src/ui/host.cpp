#include "ui/host.h"

namespace ui {

MsgBoxResult MsgBox(Host& host, const std::string& prompt, int buttons, const std::string& title) {
  return host.ShowMessageBox(prompt, buttons, title.empty() ? kProgramTitle : title);
}

std::string InputBox(Host& host, const std::string& prompt, const std::string& title,
                     const std::string& default_text) {
  return host.ShowInputBox(prompt, title.empty() ? kProgramTitle : title, default_text);
}

}  // namespace ui
