// The Exam Analyzer templates of the course tool: the workbooks the scan-sheet import copies and
// fills with one row per answer key and per scan sheet. Sheet "RawData" scores every answer
// against the key of the sheet's version and weighs it; sheet "Analysis" holds the maximum, the
// cut-offs for a 90 and a 70, the grade distribution, the suggested cut-offs and the item
// analysis. Both templates hold two student rows and three question columns; rows inserted at the
// second student row and filled down, and columns inserted at the third question column and
// filled right, carry every formula.
#pragma once

#include <string>

namespace tools {

// "master_analyzer.xls": up to four keys in RawData rows 8 to 11, students from row 12. Throws
// what the workbook's SaveAs throws.
void BuildAnalyzerTemplate(const std::string& path);

// "master_analyzer6.xls": six keys in RawData rows 10 to 15, students from row 16, the number of
// scored students in A9. Throws what the workbook's SaveAs throws.
void BuildAnalyzer6Template(const std::string& path);

}  // namespace tools
