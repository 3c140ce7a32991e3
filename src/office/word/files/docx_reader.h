// Reading WordprocessingML (.docx) packages into the document model.
#pragma once

#include <string_view>

#include "office/word/model/document_model.h"

namespace office::word {

// Fills a model from the bytes of a .docx package. Parts the model does not interpret are kept in
// model.package as loaded. Throws office::Error(err::kFileCorrupt) with a description of the damage
// for a package that is no valid ZIP, has no main document part, or whose main part is no XML.
DocumentModel ReadDocx(std::string_view bytes);

}  // namespace office::word
