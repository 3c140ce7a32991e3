// Run, paragraph and section properties of WordprocessingML to and from the model's formats.
#pragma once

#include <map>
#include <string>

#include <pugixml.hpp>

#include "office/word/model/document_model.h"
#include "office/word/model/formats.h"

namespace office::word::docx {

// Theme font names by the names that rFonts uses for them ("minorHAnsi" -> "Calibri").
using ThemeFonts = std::map<std::string, std::string>;

CharFormat ReadRunProperties(const pugi::xml_node& rpr, const ThemeFonts& theme);
// Reads a pPr; the run properties of the paragraph mark go to *mark when it is given.
ParaFormat ReadParagraphProperties(const pugi::xml_node& ppr, const ThemeFonts& theme,
                                   CharFormat* mark);
PageSetupData ReadSectionProperties(const pugi::xml_node& sect);

// Appends <w:rPr> for a format that sets anything (or always, when `always`).
void WriteRunProperties(pugi::xml_node parent, const CharFormat& f, bool always = false);
// Appends <w:pPr> for the format and the paragraph mark's format, when either sets anything.
void WriteParagraphProperties(pugi::xml_node parent, const ParaFormat& f, const CharFormat& mark);
// Appends <w:sectPr>.
void WriteSectionProperties(pugi::xml_node parent, const PageSetupData& s);

// Points to twentieths of a point, rounded.
long Twips(double points);

}  // namespace office::word::docx
