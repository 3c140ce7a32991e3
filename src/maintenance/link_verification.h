// Verifying the links of a testbank: document by document, damaged question bookmarks are named
// and the first LINK field is checked against the title's workbook in the testbank folder; the
// teacher may verify every link of a document that starts well (repairing errant ones), or point
// the links of a document that does not at another workbook, for this document or for all that
// remain.
#pragma once

#include "maintenance/link_job.h"

namespace shell {
class Program;
}  // namespace shell

namespace maintenance {

// Runs the verification over the documents of the current title in wdApp, with the boxes that
// ask the teacher. Changed documents are saved where the teacher repoints their first path;
// closing a document whose links were repaired one by one leaves saving to Word's own question.
// Throws office::Error from the Word engine (4198 when the teacher cancels that question), with
// the document being worked on left open.
LinkRunEnd VerifyLinks(shell::Program& program);

}  // namespace maintenance
