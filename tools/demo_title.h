// The demo testbank title: writes its Word documents, testbank settings file, titles file and
// last-title file, with every number a LINK field into the title's workbook.
#pragma once

#include <cstdint>
#include <string>

#include "demo_content.h"

namespace tools {

// The seed of the draw whose numbers the written documents show.
inline constexpr std::uint64_t kDemoDrawSeed = 20260101;

// The text of a LINK field's code (after the keyword) naming a cell of the workbook at
// workbook_path: the program class, the quoted path and the quoted item, auto-updated, as text.
std::string DemoLinkCode(const std::string& workbook_path, const std::string& item);

// Writes the demo title into data_folder: the testbank folder with the documents and the settings
// file, and the titles file "Corvane.ini" and last-title file "CorvaneTitleLastUsed.txt" naming
// it. Paths written into the files and LINK fields name laid_at, where the data folder will be
// used from (empty: data_folder itself). Throws office::Error 5156 or 70 when a file cannot be
// written, 76 when a folder is missing, and the Word engine's errors.
void WriteDemoTitle(const std::string& data_folder, const std::string& laid_at = "");

// Runs the catalog update ("Update all files") on the demo title written into data_folder, as the
// maintenance menu would: writes its two catalogs and four point files into the testbank folder.
// Nothing is printed. Throws office::Error 5 when a document draws the format warning or a catalog
// may not be written without asking, and what the update throws.
void CatalogDemoTitle(const std::string& data_folder);

}  // namespace tools
