// Which files a catalog update may write: a catalog is a file of its own inside the testbank
// folder, never one of the title's documents, and it replaces only a catalog that an update wrote.
#pragma once

#include <optional>
#include <string>

#include "office/word/object_model/application.h"
#include "testbank/test_bank_collection.h"

namespace testbank {

// Why a catalog named `catalog` may not be written into the testbank folder `folder` of the title
// `bank`, as the message that names it: the name is that of one of the title's documents (letter
// case ignored, since a catalog written over a document would take its place on a case-blind file
// system too), or the file it names lies outside the folder. nullopt when it may be written.
// Looks at names and paths only; never throws.
std::optional<std::string> CatalogNameRefusal(const TestBankCollection& bank,
                                              const std::string& folder,
                                              const std::string& catalog);

// Whether the document at path is one that a catalog update wrote: its text is empty (the blank
// start of an update that stopped) or ends with "CATALOG COMPLETE". Opens it in wdApp and closes it
// unchanged; a file that cannot be opened is none.
bool IsCatalogDocument(office::word::Application& wdApp, const std::string& path);

// The question asked before a catalog replaces a file of its name that no update wrote.
std::string ReplaceNonCatalogText(const std::string& catalog);

}  // namespace testbank
