// The exam header template "master_header.doc" of the course templates folder: the blocks the exam
// stacks are assembled from, each under its own bookmark.
#pragma once

#include <string>

namespace tools {

// Writes the header template to path (Word's default format, replacing a file there): the
// bookmarks instructions1 (the cover block, whose last line holds the course placeholder),
// instructions2, instructions2a, instructions2b, instructions2c, instructions3, ex1_formulas to
// ex4_formulas (a formula sheet each, starting on a page of its own) and
// instructions_detachable_page (also on a page of its own). Throws office::Error 5156 when the file
// cannot be written.
void BuildHeaderTemplate(const std::string& path);

}  // namespace tools
