// The folders of the testbank titles: the current title's and every title the titles file lists.
// The windows that write documents keep out of them, so that a testbank document is never
// rewritten by mistake.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace shell {
class Program;
}  // namespace shell

namespace documents {

// The current title's testbank folder, then the folder of every record of the titles file (paths
// written the Windows way made local). A titles file that is missing or cannot be read adds
// nothing. Never throws.
std::vector<std::string> TestBankFolders(const shell::Program& program);

// The folder of `folders` that holds `path` (itself or in one of its subfolders), or nullopt.
// Folders are compared as the file system has them: a symbolic link, a ".." step or another
// letter case that reaches the same folder is that folder. Never throws.
std::optional<std::string> FolderHolding(const std::string& path,
                                         const std::vector<std::string>& folders);

}  // namespace documents
