// Pointing a folder list at a folder that may not exist on this computer (a folder named by a
// settings file written on another machine, or one removed since): the list shows a fallback
// folder instead, and the teacher is told once.
#pragma once

#include <string>
#include <vector>

#include "ui/dir_list_box.h"
#include "ui/host.h"

namespace ui {

// Points the list at the folder when it exists. Otherwise points it at the first of the fallbacks
// that exists (forms pass the user documents folder, then the user's documents folder) after one
// message box naming the missing folder and the one shown instead. Returns the folder the list
// shows. Throws office::Error 76 (path not found), showing nothing and leaving the list as it
// was, when neither the folder nor any fallback exists.
std::string SetPathOrFallback(DirListBox& list, Host& host, const std::string& folder,
                              const std::vector<std::string>& fallbacks);

}  // namespace ui
