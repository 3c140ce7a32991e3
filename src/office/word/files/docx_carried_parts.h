// Copy and paste between packages: what a copied piece of a document refers to in its package
// (pictures and other parts through relationships, list definitions, footnotes and endnotes),
// gathered with the piece and brought into the package of the document it is pasted into.
#pragma once

#include "office/word/model/document_model.h"

namespace office::word {

// Gathers into fragment.carried what the fragment, copied from the source's story, refers to in
// the source's package. Comment marks are dropped (a comment stays with its document), and so is
// every reference whose target the package lacks: a relationship id, a list, a note.
void CarryPackageParts(const DocumentModel& source, Fragment& fragment);

// Brings what fragment.carried holds into the target's package, for the fragment to be inserted
// into the target's story: each part under a name free there (or the same part, when the target
// holds it with the same bytes), each relationship, list and note under an id free there, and the
// fragment's references renamed to match. Leaves fragment.carried null.
void BringPackageParts(DocumentModel& target, Fragment& fragment);

}  // namespace office::word
