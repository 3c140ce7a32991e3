// The help document: the user guide, written in Markdown in the repository, rendered to PDF.
#pragma once

#include <string>

namespace tools {

// Renders the Markdown guide at source_path to a PDF at pdf_path (Letter paper, one-inch
// margins). Throws office::Error 53 when the source is missing, 70 when the PDF cannot be written.
void RenderHelpDocument(const std::string& source_path, const std::string& pdf_path);

}  // namespace tools
