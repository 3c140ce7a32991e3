// What of the demo title's rich content (tools/demo_rich_content.h) a document the program wrote
// shows, read from a .docx package, a web page, an RTF file or a PDF's text: each kind named when
// it is there whole (an object with the part it refers to, a list with its numbers).
#pragma once

#include <set>
#include <string>

namespace corvane::testing {

// The kinds: "table" (FV01's, its title row spanning three columns, shaded and with its lines
// where the output draws them, its columns as wide as its grid in print), "picture" (FV02's PNG),
// "list" (FV03's numbered statements), "equation" (PV01's), "footnote" (PV02's, its text in the
// notes), "set-up table", "set-up picture" and "bullets" (AN05m's), "closing table" (PV02's, both
// of its rows).
using RichKinds = std::set<std::string>;

// Every kind.
RichKinds AllRichKinds();

// The kinds a .docx package holds whole: a picture's relationship leads to a part holding the
// picture's bytes, a list's paragraphs name numbering that the numbering part defines with the
// list's format, a footnote reference leads to a note holding its text.
RichKinds RichKindsInDocx(const std::string& package);

// The kinds a web page shows: a table with the spanning cell, an image whose file lies beside the
// page (or is embedded) with the picture's bytes, list numbers or bullets, MathML, the note's
// text.
RichKinds RichKindsInHtml(const std::string& html_path);

// The kinds an RTF file holds: a table row with the cells' text, a PNG picture, list numbers or
// bullets, the equation's text, a footnote group with its text.
RichKinds RichKindsInRtf(const std::string& rtf);

// The kinds a PDF shows: its text (pdftotext) holding the table's cells, the list's numbers, the
// equation's letters and the note's text; the pictures among its images (pdfimages), told apart
// by their sizes in pixels.
RichKinds RichKindsInPdf(const std::string& pdf_path);

// Whether the key of a rich question whose answer follows from its stem (FV01: P(1+r)^n, PV01:
// F/(1+r)^n) is right, given the question's text as the document shows it (its hidden answer
// line included): "" when the choice at the answer line's letter is the answer to the cent, else
// what is wrong.
std::string WrongKey(const std::string& code, const std::string& question_text);

}  // namespace corvane::testing
