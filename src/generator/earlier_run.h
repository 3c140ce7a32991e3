// The files an earlier request of a document name left in its folder, which a new request of the
// same name replaces: the master and its web copy, and every version with its web copy.
#pragma once

#include <string>
#include <vector>

#include "platform/staged_files.h"

namespace generator {

// The names, sorted, of the files of the folder that a request of document_name ("exam1.doc")
// writes: "exam1.doc" and "exam1.htm", and "exam1_Ver<k>.doc" and "exam1_Ver<k>.htm" for any
// number k written without leading zeros. A folder that cannot be read holds none; never throws.
std::vector<std::string> EarlierRunFiles(const std::string& folder,
                                         const std::string& document_name);

// Deletes those files of the folder. Throws office::Error 70 when one cannot be deleted; the ones
// before it are gone.
void RemoveEarlierRunFiles(const std::string& folder, const std::vector<std::string>& files);

// Puts a run made aside in place of the earlier one: every file the run wrote into `made_in`
// (the staging folder of `staged`) takes its place in the folder, then the earlier files that no
// new file replaced are deleted. A document log in `made_in` is left there, never moved over the
// folder's own. Throws what StagedFiles::Commit and RemoveEarlierRunFiles throw.
void ReplaceEarlierRun(platform::StagedFiles& staged, const std::string& made_in,
                       const std::string& folder, const std::vector<std::string>& earlier);

}  // namespace generator
