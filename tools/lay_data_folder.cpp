// lay_data_folder [target]: lays the shipped data folder at target (the program's data folder,
// Corvane in the documents folder, when no target is given), with the demo testbank title written
// into it, catalogued (its catalog documents and point files), with its exam library, the help
// document rendered and the course templates in its folder "Rostellan". Of an existing target only
// the course templates it lacks are written; nothing in it is replaced. The folder is built beside
// the target and renamed into place, so an interrupted run leaves no half-laid data folder.
#include <stdlib.h>

#include <QGuiApplication>

#include <filesystem>
#include <iostream>

#include "course_templates.h"
#include "demo_exam_library.h"
#include "demo_title.h"
#include "help_document.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  fs::path partial;
  try {
    const fs::path target = argc > 1 ? fs::path(argv[1]) : fs::path(platform::DataFolder());
    if (fs::exists(target)) {
      tools::LayCourseTemplates((target / "Rostellan").string());
      std::cout << "lay_data_folder: " << target.string()
                << " exists; left as it is but for course templates it lacked\n";
      return 0;
    }
    // Only the help document needs Qt, which takes a while to start.
    if (!getenv("DISPLAY") && !getenv("WAYLAND_DISPLAY")) {
      setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QGuiApplication app(argc, argv);
    fs::create_directories(target.parent_path());
    partial = target.parent_path() / ("." + target.filename().string() + ".laying");
    fs::remove_all(partial);
    fs::copy(CORVANE_SHIPPED_DATA, partial, fs::copy_options::recursive);
    // The folder for the teacher's own documents starts empty (git keeps no empty folders).
    fs::create_directories(partial / "UserDocuments");
    tools::WriteDemoTitle(partial.string(), target.string());
    tools::CatalogDemoTitle(partial.string());
    tools::WriteDemoExamLibrary(partial.string());
    tools::RenderHelpDocument(CORVANE_HELP_SOURCE, (partial / "Questerra.pdf").string());
    tools::LayCourseTemplates((partial / "Rostellan").string());
    fs::rename(partial, target);
    std::cout << "lay_data_folder: laid the data folder at " << target.string() << "\n";
    return 0;
  } catch (const office::Error& e) {
    std::cerr << "lay_data_folder: " << e.Description() << "\n";
  } catch (const fs::filesystem_error& e) {
    std::cerr << "lay_data_folder: " << e.what() << "\n";
  }
  std::error_code ec;
  if (!partial.empty()) fs::remove_all(partial, ec);
  return 1;
}
