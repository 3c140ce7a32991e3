/*
 * Finds, deletes and replaces the files that an earlier request of a document name wrote.
 * EarlierRunFiles matches names by pattern. ReplaceEarlierRun moves a staged run into place
 * through StagedFiles, then deletes through RemoveEarlierRunFiles only those earlier files that no
 * new file overwrote.
 */
#include "generator/earlier_run.h"

#include <algorithm>
#include <filesystem>

#include "generator/document_log.h"
#include "generator/document_names.h"
#include "platform/file_system.h"
#include "platform/paths.h"

namespace generator {
namespace {

// True when the text is a version number: digits without a leading zero.
bool IsVersionNumber(std::string_view text) {
  // A leading zero is refused, so "exam1_Ver02.doc" is not taken for version 2.
  return !text.empty() && text.front() != '0' &&
         std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; });
}

bool IsEarlierRunFile(const std::string& name, const std::string& stem) {
  for (const char* extension : {".doc", ".htm"}) {  // four characters each
    if (name == stem + extension) return true;
    const std::string version = stem + "_Ver";
    // The name must be longer than the stem, "_Ver" and the extension, so the version part is at
    // least one character; in "exam1_Ver12.htm" it is "12".
    if (name.size() > version.size() + 4 && name.starts_with(version) &&
        name.ends_with(extension) &&
        IsVersionNumber(
            std::string_view(name).substr(version.size(), name.size() - version.size() - 4))) {
      return true;
    }
  }
  return false;
}

}  // namespace

std::vector<std::string> EarlierRunFiles(const std::string& folder,
                                         const std::string& document_name) {
  const std::string stem = DocumentStem(document_name);
  std::vector<std::string> files;
  std::error_code ec;
  // An error ends the loop without throwing, and the names read before it are still returned.
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // Folders and other non-regular entries are never listed, even when their names match.
    if (it->is_regular_file(ec) && IsEarlierRunFile(name, stem)) files.push_back(name);
  }
  // Sorting makes the result independent of the order the directory returns.
  std::ranges::sort(files);
  return files;
}

void RemoveEarlierRunFiles(const std::string& folder, const std::vector<std::string>& files) {
  const platform::FileSystemObject fso;
  for (const std::string& name : files) fso.DeleteFile(platform::JoinPath(folder, name));
}

void ReplaceEarlierRun(platform::StagedFiles& staged, const std::string& made_in,
                       const std::string& folder, const std::vector<std::string>& earlier) {
  std::error_code ec;
  for (std::filesystem::directory_iterator it(made_in, ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // The folder's log is only appended to; a log made aside never takes its place.
    if (it->is_regular_file(ec) && name != kDocumentLogFile) staged.PathOf(name);
  }
  const std::vector<std::string> made = staged.Written();
  // Commit runs before any deletion, so if it throws, none of the earlier files has been removed.
  staged.Commit();
  std::vector<std::string> left;
  for (const std::string& name : earlier) {
    // Earlier files that the run wrote again were replaced by Commit and are kept; an earlier Ver1
    // to Ver3 with a new Ver1 to Ver2 deletes only the Ver3 files.
    if (std::ranges::find(made, name) == made.end()) left.push_back(name);
  }
  RemoveEarlierRunFiles(folder, left);
}

}  // namespace generator
