// The link job of the maintenance menu: asks which of its two procedures to run (verifying that
// the LINK fields of every testbank document name the title's workbook, or substituting a
// substring in every link code), runs it in the Word instance, and takes the teacher back to a
// menu. One handler covers both procedures.
#pragma once

namespace shell {
class Program;
}  // namespace shell

namespace maintenance {

// How a procedure of the link job ended, which decides the menu the teacher returns to.
enum class LinkRunEnd {
  kDone,               // after the last document: the main menu
  kExitToMain,         // the teacher stopped the run: the main menu
  kBackToMaintenance,  // nothing was changed: the maintenance menu again
};

// The whole job, from the procedure prompt to the menu it returns to. A failure is shown in the
// box titled "Corvane: warning from Maintenance"; the open document then stays open, unsaved, and
// copies of the Word instance's documents are shown to the teacher.
void RunLinkJob(shell::Program& program);

}  // namespace maintenance
