// Texts the course side copies into cells: names, e-mails, user ids, screen names, labels and
// student numbers kept as typed.
#pragma once

#include <string>

#include "office/excel/object_model/range.h"

namespace course {

// Writes a text into a cell as that text, whatever it looks like: "0042" keeps its zeros, "1/2"
// is no date, "=5+6" and "=O'BRIEN" are no formulas and "#N/A" is no error.
void WriteAsText(office::excel::Range cell, const std::string& text);

// What a cell holds, as text (a number as the language writes it).
std::string CellText(const office::excel::Range& cell);

}  // namespace course
