/*
 * Derives the names of a request's output files from the master's stem. It tests question codes
 * against a set-up family's stem by plain string comparison, with no lookup.
 */
#include "generator/document_names.h"

#include <cctype>

namespace generator {

std::string DocumentStem(const std::string& file_name) {
  const std::size_t slash = file_name.find_last_of("/\\");
  const std::size_t dot = file_name.rfind('.');
  // A dot before the last separator belongs to a folder, so "a.b/exam" is returned whole.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return file_name;
  return file_name.substr(0, dot);
}

std::string VersionFileName(const std::string& master_name, int version) {
  return DocumentStem(master_name) + "_Ver" + std::to_string(version) + ".doc";
}

std::string WebCopyFileName(const std::string& file_name) {
  return DocumentStem(file_name) + ".htm";
}

std::string WebCTFileName(const std::string& master_name) {
  return DocumentStem(master_name) + "_webCT.doc";
}

std::string FamilyStem(const std::string& code) {
  // A code shorter than two characters has an empty stem; "AB3cm" gives "AB3".
  return code.size() < 2 ? std::string() : code.substr(0, code.size() - 2);
}

bool IsFamilyMember(const std::string& code, const std::string& stem) {
  if (!code.starts_with(stem)) return false;
  const std::string rest = code.substr(stem.size());
  const bool letter = !rest.empty() && std::isalpha(static_cast<unsigned char>(rest[0]));
  // For stem "AB3": "AB3c" and "AB3cm" are members, while "AB3" and "AB3cx" are not.
  return letter && (rest.size() == 1 || (rest.size() == 2 && rest[1] == 'm'));
}

}  // namespace generator
