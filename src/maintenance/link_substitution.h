// Substituting a substring in the link codes of a testbank: the teacher names a part of the first
// link and what replaces it, sees the first link before and after, confirms, and the part is
// replaced in the LINK codes of every document of the title; how a testbank copied from another
// machine or folder is pointed at its workbook again.
#pragma once

#include "maintenance/link_job.h"

namespace shell {
class Program;
}  // namespace shell

namespace maintenance {

// Runs the substitution over the documents of the current title in wdApp, asking on the first
// document with a LINK field; every document with fields after that is saved. Throws
// office::Error from the Word engine, with the document being worked on left open.
LinkRunEnd SubstituteLinkSubstring(shell::Program& program);

}  // namespace maintenance
