// The help document: the user guide, written in Markdown in the repository, rendered to PDF.
#pragma once

#include <string>
#include <string_view>

namespace tools {

// The guide's Markdown with every "<" that is not an autolink escaped, outside code spans and
// fenced blocks (which show it as written anyway): the guide holds no HTML, and a placeholder
// such as "<course number>" read as a tag would swallow the text after it.
std::string ShowAngleBracketsAsWritten(std::string_view markdown);

// Renders the Markdown guide at source_path to a PDF at pdf_path (Letter paper, one-inch
// margins). Throws office::Error 53 when the source is missing, 70 when the PDF cannot be written.
void RenderHelpDocument(const std::string& source_path, const std::string& pdf_path);

}  // namespace tools
