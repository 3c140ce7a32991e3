// A question's bookmark in a testbank document as a new document carries it. A bookmark that
// starts or ends inside a table (set by hand, or written so by another word processor) takes the
// whole rows it touches, so that its table stays a table; a question whose rows would bring part
// of another question along cannot be carried whole.
#pragma once

#include <string>
#include <vector>

#include "office/word/object_model/document.h"

namespace testbank {

// Whether the bookmark of that name starts or ends inside a table row, so that a copy of it takes
// the whole rows it touches rather than its own span. False when the document has no such
// bookmark.
bool ReachesIntoTable(const office::word::Document& doc, const std::string& name);

// Why the passage under the bookmark of that name cannot be carried whole into another document,
// as a clause to follow "cannot be carried whole: ", or "" when it can (or there is no such
// bookmark).
std::string WhyNotCarriedWhole(const office::word::Document& doc, const std::string& name);

// The bookmarks of the document that reach into a table, in the order of their starts; Word's
// hidden bookmarks (names beginning with "_") are left out.
std::vector<std::string> BookmarksReachingIntoTables(const office::word::Document& doc);

}  // namespace testbank
