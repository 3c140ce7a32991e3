// Texts the course side copies into cells: names, e-mails, user ids, screen names, labels and
// student numbers kept as typed.
#pragma once

#include <string>

#include "office/excel/object_model/range.h"

namespace course {

// Writes a text into a cell as that text, whatever it looks like: "0042" keeps its zeros, "1/2"
// is no date, "=5+6" and "=O'BRIEN" are no formulas and "#N/A" is no error.
void WriteAsText(office::excel::Range cell, const std::string& text);

// Writes a text meant as a number where it reads as one ("00777001" becomes 777001, "320" 320),
// else as text: never a formula, a date, a logical or an error.
void WriteAsNumberOrText(office::excel::Range cell, const std::string& text);

// Writes a value read from one cell into another as it was: a text stays that text.
void CopyValue(office::excel::Range cell, const office::excel::Value& value);

// What a cell holds, as text (a number as the language writes it).
std::string CellText(const office::excel::Range& cell);

}  // namespace course
