#include "generator/failure_box.h"

#include "platform/error.h"

namespace generator {

std::string OutOfMemoryText() {
  return "An error by Windows memory manager has occurred.\r\n\r\nUnfortunately, the requested "
         "tasks probably require more RAM than available.  Perhaps you need to add RAM to this "
         "computer or otherwise somehow free up memory if you want to accomplish the requested "
         "procedure.";
}

void ShowFailure(ui::Host& host, long number, const std::string& description,
                 const std::string& component) {
  const std::string text =
      number == office::err::kOutOfMemory ? OutOfMemoryText() : ui::ErrorText(number, description);
  ui::MsgBox(host, text, ui::vbCritical | ui::vbOKOnly, ui::WarningTitle(component));
}

}  // namespace generator
