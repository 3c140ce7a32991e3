// The answer key block at the end of a version document, as the answer key writes it and the web
// copy and the course side read it.
#pragma once

#include "office/word/object_model/document.h"

namespace generator {

// The text the title line of a key begins with.
inline constexpr const char* kAnswerKeyTitle = "ANSWER KEY FOR ";

// Looks, from the start of the document, for an earlier key: a hidden paragraph beginning with
// kAnswerKeyTitle (question text holding the words is none). When found, the window's selection
// holds the title text and true is returned; else the selection is at the start and false is
// returned. The window's Find is left searching forward without wrapping.
bool FindAnswerKey(office::word::Document& doc);

}  // namespace generator
