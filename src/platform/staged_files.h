// The files one run writes into a folder, kept aside until the run has made all of them, so that
// a run that fails leaves the folder as it was: the files of an earlier run stay, and nothing half
// made appears.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace platform {

class StagedFiles {
 public:
  // Nothing is made until the first PathOf.
  explicit StagedFiles(std::string folder) : folder_(std::move(folder)) {}
  // Removes the staging folder and whatever is still in it.
  ~StagedFiles();
  StagedFiles(const StagedFiles&) = delete;
  StagedFiles& operator=(const StagedFiles&) = delete;

  // Where to write the folder's file `name`: a file of that same name in a new hidden folder
  // beside it, made at the first call. Throws office::Error(kFolderNotWritable) when it cannot
  // be made.
  std::string PathOf(const std::string& name);
  // The folder's file of that name, where the staged file goes.
  std::string TargetOf(const std::string& name) const;
  // The names handed out whose staged file was written, in the order first asked for.
  std::vector<std::string> Written() const;
  // Moves every written file into place, in order, replacing what stands at its name (a symbolic
  // link itself, never the file it leads to). Throws office::Error(kFolderNotWritable) naming the
  // file that could not be moved; the files moved before it stay moved.
  void Commit();

 private:
  std::string folder_;
  std::string staging_;
  std::vector<std::string> names_;
};

}  // namespace platform
