// StartProgram: the program's start, run by the main menu's Load event: the program folders, the
// last testbank title, the Word instance.
#pragma once

namespace shell {

class Program;

// Sets the program folders from the user's documents folder, loads the last title used
// (ReadLastTitleUsed, LoadTestBank), runs WordSetUp and hides the start-up window. A failure is
// shown in a box from "module1" (error 53, the missing last-title file, with a text of its own)
// and ends the start there, with the start-up window left on screen; WordSetUp still runs when
// the start had not reached it, so that the program has its Word instance. Never throws
// office::Error.
void StartProgram(Program& program);

}  // namespace shell
