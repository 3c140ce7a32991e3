// MacroAction: a built-in action that a workbook may declare under a macro name, in a defined name
// whose value is the action's name (="ActionName"). A workbook declares; the program that set up
// the application acts; nothing in a file is executed.
#pragma once

#include <functional>
#include <string>

namespace office::excel {

class Application;

struct MacroAction {
  std::string name;  // looked up without regard to case
  // Acts on the application that runs the macro. Throws office::Error 1004 when it fails.
  std::function<void(Application&)> run;
};

}  // namespace office::excel
