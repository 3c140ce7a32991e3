// The maintenance menu's windows as the program keeps them: plugging them into the program's
// slots is what lets the main menu and the title window open them.
#pragma once

namespace shell {
class Program;
}  // namespace shell

namespace maintenance {

// Plugs the maintenance menu, the catalog window and the print window into the program.
void ConnectWindows(shell::Program& program);

}  // namespace maintenance
