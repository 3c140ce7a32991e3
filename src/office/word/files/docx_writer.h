// Writing the document model as a WordprocessingML (.docx) package.
#pragma once

#include <string>

#include "office/word/model/document_model.h"

namespace office::word {

// The bytes of a .docx package holding the model. Parts kept from the loaded file are written back
// as they were, but for the document part (written anew), the styles part (patched where styles
// changed) and the settings part (patched where document-wide page settings changed). Throws
// office::Error(err::kFileCorrupt) only when libzip fails.
std::string WriteDocx(const DocumentModel& model);
// The parts of that package, unpacked, in their order in it: WriteDocx is WriteZip of them.
ZipParts WriteDocxParts(const DocumentModel& model);

}  // namespace office::word
