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
  // beside it, made at the first call. The staging folder is held for as long as this object
  // lives; staging folders of runs that ended without removing theirs (a run killed half-way)
  // are removed first, with whatever they hold. Throws office::Error(kFolderNotWritable) when it
  // cannot be made.
  std::string PathOf(const std::string& name);
  // The folder's file of that name, where the staged file goes.
  std::string TargetOf(const std::string& name) const;
  // The names handed out whose staged file was written, in the order first asked for.
  std::vector<std::string> Written() const;
  // Moves every written file into place, in order, replacing what stands at its name (a symbolic
  // link itself, never the file it leads to). Either all of them take their places or none: when
  // one cannot be moved, those moved before it are moved back, so that what stood at their names
  // stands there again, and office::Error(kFolderNotWritable) names the file that could not be
  // moved. Should a file moved not go back either, the error says so and LeftInPlace names it.
  void Commit();
  // After a Commit that failed: the names whose new file stays in the folder because what stood
  // there could not be put back. Empty when the folder is as it was before the Commit.
  const std::vector<std::string>& LeftInPlace() const { return left_in_place_; }

 private:
  void MakeStaging();
  // Puts every file moved back as it was, last first.
  struct Moved {
    std::string name;
    std::string previous;  // what stood at the name before, kept aside; empty when nothing did
  };
  void MoveBack(const std::vector<Moved>& moved);

  std::string folder_;
  std::string staging_;
  int held_ = -1;  // the staging folder, open and locked while it is in use
  std::vector<std::string> names_;
  std::vector<std::string> left_in_place_;
};

}  // namespace platform
