// The question preview of the by-part window: the text of the one ticked question, pulled from
// its testbank document into a scratch document through an INCLUDETEXT field (after its set-up
// passage for a member of a set-up family) and shown in a message box.
#pragma once

#include <string>

namespace shell {
class Program;
}  // namespace shell

namespace documents {

class frmSelect_Questions_MF;

// The INCLUDETEXT field text for a bookmark of a document: the path in double quotes, every
// backslash written twice, then the bookmark and the switch "\!".
std::string IncludeTextOf(const std::string& path, const std::string& bookmark);

// Shows the ticked question's text, titled with its code. With no tick or more than one it says
// so and changes nothing. A failure of Word shows the error box; the scratch document is closed
// and the window shown again in every case.
void PreviewQuestion(shell::Program& program, frmSelect_Questions_MF& window);

}  // namespace documents
