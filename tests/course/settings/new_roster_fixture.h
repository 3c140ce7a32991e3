// The new-roster wizard on folders of a test's own: local time as UTC, a documents folder and a
// grades folder, the course context on them with the menus recorded by their window names, and
// the wizard's window on that context, handing Make Roster over to the test's roster build.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "course/settings/frm_setup_rs_ini.h"
#include "course/settings/roster_hand_over.h"
#include "course_context_fixture.h"
#include "support/temp_dir.h"
#include "ui/form_slot.h"
#include "utc_zone.h"

namespace course::testing {

class NewRosterTest : public CourseContextTest {
 protected:
  NewRosterTest() {
    doc_dir = user_docs;
    std::filesystem::create_directories(user_docs);
    std::filesystem::create_directories(grades);
  }

  UtcZone utc;
  corvane::testing::TempDir dir;
  std::string user_docs = dir.File("UserDocuments");
  std::string grades = dir.File("grades");
  CourseContext cx = Context({.show_main_menu = Shows("frmMain"),
                              .show_course_menu = Shows("frmRSMain"),
                              .sDefaultDocDir = user_docs,
                              .template_folder = dir.File("Corvane/Rostellan"),
                              .clock = [] { return kNow; }});
  RosterBuild roster_build;
  ui::FormSlot<frmSetupRSini> wizard{[this] {
    auto form = std::make_unique<frmSetupRSini>(host, cx);
    form->roster_build = roster_build;
    return form;
  }};
};

}  // namespace course::testing
