// The model that reading a .docx package back would give, made from the model the package was
// written from instead of by reading it: what lets a document saved and closed open again without
// reading the file it just wrote.
#pragma once

#include <optional>

#include "office/word/model/document_model.h"

namespace office::word {

// The model ReadDocx(WriteZip(written)) would give, where written is WriteDocxParts(model): the
// story, styles and page set-up as writing and reading them back leaves them (bookmarks in the
// order reading finds them, no live spans) and the written parts as the package. Nullopt when
// the model holds anything whose reading back this does not vouch for: a package not read from a
// file (whose styles and settings a save writes anew), changed styles, tables, objects, field
// marks that pair with nothing, field data kept as XML, characters that writing or reading
// replaces, theme fonts, a format or page set-up that does not read back as it is, or a bookmark
// that starts at the story's end.
std::optional<DocumentModel> ModelAsReadBack(const DocumentModel& model, ZipParts written);
// The same, taking the model itself where the caller is done with it (a document that closes):
// only when the answer is a model is the one given moved from.
std::optional<DocumentModel> ModelAsReadBack(DocumentModel&& model, ZipParts written);

}  // namespace office::word
