// A Word document laid out for printing: the story becomes a QTextDocument (paragraph formats,
// fonts, tabs, page breaks, keep settings, tables), with hidden text and field codes shown as the
// print options say. Lengths are in points: the printers lay it out on a 72-dpi device.
#pragma once

#include <memory>

#include "office/render/page_geometry.h"
#include "office/word/model/document_model.h"

class QTextDocument;

namespace office::render {

struct DocumentLayoutOptions {
  bool hidden_text = false;  // print hidden text
  bool field_codes = false;  // print field codes instead of their results
};

std::unique_ptr<QTextDocument> LayOutDocument(const word::DocumentModel& model,
                                              const DocumentLayoutOptions& options);

// The paper and margins of the document's page set-up (the gutter widens the left margin).
PageGeometry PageOf(const word::PageSetupData& page_setup);

}  // namespace office::render
