#include "ui/dir_list_fallback.h"

#include "platform/error.h"
#include "platform/file_system.h"

namespace ui {
namespace {

// Tells the teacher that the folder list shows another folder than the one asked for.
std::string FolderFallbackMessage(const std::string& missing, const std::string& shown) {
  return "The folder " + missing + " does not exist on this computer.\r\nThe folder list shows " +
         shown + " instead.";
}

}  // namespace

std::string SetPathOrFallback(DirListBox& list, Host& host, const std::string& folder,
                              const std::vector<std::string>& fallbacks) {
  const platform::FileSystemObject fso;
  if (fso.FolderExists(folder)) {
    list.SetPath(folder);
    return list.Path();
  }
  for (const auto& fallback : fallbacks) {
    if (!fso.FolderExists(fallback)) continue;
    MsgBox(host, FolderFallbackMessage(folder, fallback), vbOKOnly | vbInformation);
    list.SetPath(fallback);
    return list.Path();
  }
  throw office::Error(office::err::kPathNotFound, "Path not found: " + folder);
}

}  // namespace ui
