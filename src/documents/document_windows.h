// The windows of making documents as the program keeps them: plugging them into the program's
// slots is what lets the main menu open them.
#pragma once

namespace shell {
class Program;
}  // namespace shell

namespace documents {

// Plugs the windows of a new document (choosing the method, the questions by part or by code,
// the Make Document dialog with its advanced settings and header) and of recalculating existing
// documents (the folder chooser and the recalculation window) into the program.
void ConnectWindows(shell::Program& program);

}  // namespace documents
