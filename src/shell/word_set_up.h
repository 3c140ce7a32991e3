// WordSetUp: starts the program's one Word instance, hidden, with no document open and with links
// and fields left alone when a document is opened or printed.
#pragma once

namespace shell {

class Program;

// Makes Word's global object visible (there is none at start-up: the failure to create it, error
// 429, lets the set-up go on), then starts wdApp with the program's services, adds and closes a
// blank document, turns off updating links at opening and printing and fields at printing, and
// hides it. After error 429, a further failure is thrown to the caller; any other failure is
// shown in a box from "WordSetUp" and ends the set-up with wdApp as far as it got.
void WordSetUp(Program& program);

}  // namespace shell
