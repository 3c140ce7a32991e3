// The demo title's exam library: one prepared four-version exam in the testbank folder's
// ExamQuestionSets, its documents assembled from the title's own questions by the document
// request's assembly step, with their LINK fields and question bookmarks kept, and its list file
// of the versions' question codes.
#pragma once

#include <string>
#include <vector>

namespace tools {

// The exam library's folder inside the testbank folder.
inline constexpr const char* kExamLibraryFolderName = "ExamQuestionSets";

// The library exam's names: the list file "ex1_Demo_Report4.txt" and the documents
// "ex1_Demo_Ver1.doc" ... "ex1_Demo_Ver4.doc".
inline constexpr const char* kDemoExamPrefix = "ex1_Demo";
inline constexpr int kDemoExamVersions = 4;
std::string DemoExamListFile();
std::string DemoExamDocument(int version);

// The exam's own parameters, which each version carries as a hidden last paragraph and the
// exam-stack maker records for the course side: 25 questions, the three parts of the last problem
// (questions 23 to 25 on every version) worth 3 points and the others 5, so 119 points at most;
// 107 raw points for a 90 and 83 for a 70, so that the maximum scores 100.
inline constexpr const char* kDemoExamParameters = "ExamParameters=<25 107 83 5 3 23 24 25>";

// The question codes of each version, in exam order: the same number of questions on each, some
// on all four versions and the others on two of them. A fresh copy each call, never failing.
std::vector<std::vector<std::string>> DemoExamVersionCodes();

// The list file's lines for versions with these codes: a title line, then per version a block of
// its document log (the dated line, "CORVDOCUMENT:" and the document's name, one "CORVCODE: k:"
// line per question with the code in capitals), so that the codes of version k stand on lines
// 4 + (k - 1)(Q + 2) to 3 + (k - 1)(Q + 2) + Q, each after the line's last ":".
std::vector<std::string> DemoExamListLines(const std::vector<std::vector<std::string>>& versions);

// Writes the exam library into the demo title already written into data_folder
// (tools::WriteDemoTitle): the folder ExamQuestionSets with the four documents, each assembled as
// a new document's master is, its links kept, and the list file. Throws office::Error 76 when
// the title's folder is missing, 5 when the assembly fails or leaves a question out, and what
// the Word engine throws.
void WriteDemoExamLibrary(const std::string& data_folder);

}  // namespace tools
