// Printing testbank documents through the program's Word instance, on the printer Word has as
// its active printer, with one fixed set of Word print options.
#pragma once

#include <string>

#include "office/word/object_model/application.h"

namespace testbank {

// Sets the print options every print of the program sets (fields and links not updated, no
// field codes, comments or document properties, background and drawing objects printed, paper
// size mapped, the printer's own tray), with hidden text printed as asked. The options stay set.
void SetPrintOptions(office::word::Application& wdApp, bool print_hidden_text);

// One print call: the whole document, one collated copy, in the background; the file at
// file_name straight from disk, or the active document when file_name is empty. A printer that
// writes files writes output_file when one is given. Throws what Application::PrintOut throws.
void PrintFile(office::word::Application& wdApp, const std::string& file_name,
               const std::string& output_file = {});

// Prints the active document once, without hidden text. Passes over every failing step.
void PrintActiveDocument(office::word::Application& wdApp);

// Prints the active document twice: first without hidden text, then with it (a version
// document's answer key shows only in the second copy). On a printer that writes files the
// second copy is "<document name without its extension> (2).pdf" beside the document, so that
// the two copies stand side by side. Hidden text stays printed afterwards. Passes over every
// failing step.
void PrintDocumentBothWays(office::word::Application& wdApp);

}  // namespace testbank
