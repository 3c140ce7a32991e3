// The names of the files a document request writes, formed from the master's name, and the
// question-code rules of set-up families.
#pragma once

#include <string>

namespace generator {

// The document's name without its extension: "exam1.doc" gives "exam1"; a name without a dot in
// its last part is returned whole.
std::string DocumentStem(const std::string& file_name);
// "exam1.doc", 2 gives "exam1_Ver2.doc".
std::string VersionFileName(const std::string& master_name, int version);
// "exam1_Ver2.doc" gives "exam1_Ver2.htm".
std::string WebCopyFileName(const std::string& file_name);
// "exam1.doc" gives "exam1_webCT.doc".
std::string WebCTFileName(const std::string& master_name);

// The stem of a code that ends in "m" (a set-up passage or a member of its family): the code less
// its last two characters.
std::string FamilyStem(const std::string& code);
// True when the code belongs to the family of the stem: the stem followed by one letter, with or
// without a final "m" (a member may be typed without it).
bool IsFamilyMember(const std::string& code, const std::string& stem);

}  // namespace generator
