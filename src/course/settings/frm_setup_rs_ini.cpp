/*
 * Runs the new-term window. The constructor lays out the rows and wires the events, and Form_Load
 * points the folder lists. Make Roster then checks the entries, writes the course state and the
 * settings file, and reloads that file through LoadCourseSettings. BuildFromClassLists then starts
 * a spreadsheet instance held in cx_.xlApp, combines the class lists, finds their headings,
 * assigns lab codes and hands everything to roster_build. The documents folder is the reference
 * shared with the document side, so each change to it reaches that side at once. Each path that
 * ends without a hand-over quits the instance through QuitExcel.
 */
#include "course/settings/frm_setup_rs_ini.h"

#include "course/common/course_look.h"
#include "course/common/roster_access.h"
#include "course/common/typed_names.h"
#include "course/settings/class_lists.h"
#include "course/settings/course_progress.h"
#include "course/settings/lab_codes.h"
#include "course/settings/load_course_settings.h"
#include "course/settings/new_course_settings.h"
#include "course/settings/roster_build.h"
#include "platform/error.h"
#include "platform/file_system.h"
#include "platform/paths.h"
#include "ui/dir_list_fallback.h"
#include "ui/message_box.h"

namespace course {
namespace {

// The background of the course windows.

std::string OrDefault(const std::string& text, const char* fallback) {
  // An empty box gives the fallback; any other text, even spaces only, is kept as typed.
  return text.empty() ? fallback : text;
}

std::string TemplateMessage(const std::string& template_path) {
  return "You have requested to create a new roster.  The current procedure makes one from these "
         "input files:\r\n(a) " +
         template_path +
         "\r\n(b) one or more files downloaded from student services were selected above. "
         "Multiple sections & labs will automatically be combined into one Excel file with "
         "column headings in row 1 or 2. No editings are necessary.\r\n\r\n"
         "After these conditions are met, you may later make one or more unique lab rosters."
         "\r\n\r\n"
         "You may combine several sections into the same roster, e.g. -001, -320, -901, -902 & "
         "909, as long as the grades may properly be pooled together.\r\n\r\n";
}

// The progress caption while the converter works on the class lists.
std::string ConvertingCaption(const std::vector<std::string>& names) {
  std::string list;
  // The names are joined with ", ": {"a.xls", "b.xls"} gives "Converting the class lists a.xls,
  // b.xls, please wait ......".
  for (const std::string& name : names) list += (list.empty() ? "" : ", ") + name;
  return (names.size() == 1 ? "Converting the class list " : "Converting the class lists ") + list +
         ", please wait ......";
}

constexpr const char* kMissingHeadings =
    "Check your downloaded roster file and make sure these include the column HEADINGS in row "
    "2\r\nlastname, first, MI (headers = LNAME, FNAME, MI)\r\nlab or lecture section number "
    "(header = SEC)\r\nCWID (header = ID)\r\nuserID (header = EMAIL)\r\n\r\nThese don't seem to "
    "be the headings.";

}  // namespace

// The context keeps its references (host, course state, documents folder), so writes through cx_
// change the program's own state, not a copy.
frmSetupRSini::frmSetupRSini(ui::Host& host, CourseContext cx)
    : Form(host, "frmSetupRSini"), cx_(std::move(cx)) {
  SetCaption("Make new roster");
  Label1.SetCaption("Type the Semester & Year");
  txtsTerm.SetText("Spring 2010");
  txtsTerm.SetAlignment(ui::Alignment::kCenter);
  Label2.SetCaption(
      "Double-click and browse to select the folder with the downloaded grade roster");
  Label3.SetCaption("Select the downloaded roster file(s)");
  Label7.SetCaption("(multiselect allowed)");
  flstMyData.SetPattern("*.xls");
  Label4.SetCaption("Double-click to select the folder for saving exam documents ");
  chkSetDirDoc.SetCaption("Use the grades folder selected above (recommended)");
  Label6.SetCaption("Type a brief header for the exam coverpage");
  txtsCourse.SetText("Mk215 Business Finance");
  Label5.SetCaption(
      "Type the Course Number and section for filenaming, e.g. Mk215-001 or Mk215-003-004 ");
  txtsCourseNumber.SetText("Mk215");
  cmdCancel.SetCaption("Cancel");
  cmdMakeRoster.SetCaption("Make Roster");
  DressCourseWindow(*this);

  // The handlers capture this; the controls are members of the window, so no handler outlives it.
  dirsDirGrades.OnChange([this] { dirsDirGrades_Change(); });
  dirsUserDocDir.OnChange([this] { dirsUserDocDir_Change(); });
  chkSetDirDoc.OnClick([this] { chkSetDirDoc_Click(); });
  cmdCancel.OnClick([this] { cmdCancel_Click(); });
  cmdMakeRoster.OnClick([this] { cmdMakeRoster_Click(); });

  // One AddRow per row, top to bottom; Label3 with Label7 and the two buttons each share a row.
  AddRow({&Label1});
  AddRow({&txtsTerm});
  AddRow({&Label2});
  AddRow({&dirsDirGrades});
  AddRow({&Label3, &Label7});
  AddRow({&flstMyData});
  AddRow({&Label4});
  AddRow({&dirsUserDocDir});
  AddRow({&chkSetDirDoc});
  AddRow({&Label6});
  AddRow({&txtsCourse});
  AddRow({&Label5});
  AddRow({&txtsCourseNumber});
  AddRow({&cmdCancel, &cmdMakeRoster});
}

void frmSetupRSini::Form_Load() {
  // The grades list tries the default documents folder first, then the platform's documents
  // folder. The file list must then follow whichever path the list ended on.
  ui::SetPathOrFallback(dirsDirGrades, GetHost(), cx_.sDefaultDocDir,
                        {platform::DocumentsFolder()});
  flstMyData.SetPath(dirsDirGrades.Path());
  // The documents list tries the shared documents folder, then the default documents folder, then
  // the platform's one.
  ui::SetPathOrFallback(dirsUserDocDir, GetHost(), cx_.sUserDocDir,
                        {cx_.sDefaultDocDir, platform::DocumentsFolder()});
}

void frmSetupRSini::dirsDirGrades_Change() {
  flstMyData.SetPath(dirsDirGrades.Path());
}

void frmSetupRSini::dirsUserDocDir_Change() {
  // Example: the box is ticked, both lists are on X, and the teacher moves the documents list to
  // Y. The message is shown and the shared folder stays X, while the list itself still shows Y.
  if (chkSetDirDoc.Value() == ui::vbChecked && dirsUserDocDir.Path() != dirsDirGrades.Path()) {
    ui::MsgBox(GetHost(), "Unfreeze this folder choice by unchecking the box at left.",
               ui::vbOKOnly, "Uncheck the box...");
    return;
  }
  cx_.sUserDocDir = dirsUserDocDir.Path();
}

void frmSetupRSini::chkSetDirDoc_Click() {
  // Only the ticked and unticked states act; a grey box changes nothing.
  if (chkSetDirDoc.Value() == ui::vbChecked) {
    cx_.sUserDocDir = dirsDirGrades.Path();
    // The shared folder is set before the list is moved. If moving the list raises its change
    // event, the two paths are then equal and no warning appears.
    dirsUserDocDir.SetPath(dirsDirGrades.Path());
  } else if (chkSetDirDoc.Value() == ui::vbUnchecked) {
    cx_.sUserDocDir = dirsUserDocDir.Path();
  }
}

void frmSetupRSini::cmdCancel_Click() {
  // The window is hidden, not unloaded, so its entries stay for the next showing.
  Hide();
  cx_.show_main_menu();
}

std::vector<std::string> frmSetupRSini::SelectedClassLists() const {
  // The files keep the list's order; the first selected file is the one named if reading fails
  // before the lists are combined.
  std::vector<std::string> files;
  for (int i = 0; i < flstMyData.ListCount(); ++i) {
    if (flstMyData.Selected(i)) files.push_back(flstMyData.List(i));
  }
  return files;
}

void frmSetupRSini::cmdMakeRoster_Click() {
  ui::Host& host = GetHost();
  const std::vector<std::string> files = SelectedClassLists();
  // With nothing selected, the window stays open and no state changes.
  if (files.empty()) {
    ui::MsgBox(host, "Please select a classlist file to write into the roster.");
    return;
  }
  // The checks run in order, and only the first fault found is shown; the window stays open with
  // its entries.
  const std::string term = OrDefault(txtsTerm.Text(), "Spring 2525");
  const std::string course_number = OrDefault(txtsCourseNumber.Text(), "Mk215");
  for (const std::optional<std::string>& fault :
       {TermFault(term), CourseNumberFault(course_number)}) {
    if (fault) {
      ui::MsgBox(host, *fault);
      return;
    }
  }

  // The window is hidden before any state is written; each failure below calls Show() to bring it
  // back as it was.
  Hide();
  CourseState& course = cx_.course;
  const std::string grades_folder = dirsDirGrades.Path();
  // The course state is written here, before the existing-settings prompt, so a Cancel there
  // leaves these new values in place.
  course.sTerm = term;
  course.sDirGrades = grades_folder;
  // While the check box ties the documents folder to the grades folder, the folder it froze
  // stays, whatever the documents list was moved to since.
  if (chkSetDirDoc.Value() != ui::vbChecked) cx_.sUserDocDir = dirsUserDocDir.Path();
  course.sCourse = OrDefault(txtsCourse.Text(), "Mk215");
  course.sCourseNumber = course_number;
  course.sRoster = RosterName(course_number, term);

  // bMakingRoster makes the LoadCourseSettings call below skip the roster check, since the roster
  // does not exist yet.
  course.sRosterType = kNewRosterType;
  ui::MsgBox(host, TemplateMessage(platform::JoinPath(cx_.template_folder, kRosterTemplate)),
             ui::vbOKOnly, "Rostellan concatenates all downloaded files");
  course.bMakingRoster = true;

  const std::string settings_file = platform::JoinPath(grades_folder, kCourseSettingsFile);
  // The prompt appears only when a settings file is already in the grades folder. Cancel ends at
  // the main menu with the window hidden; OK goes on to write the settings.
  if (platform::FileSystemObject().FileExists(settings_file) &&
      ui::MsgBox(host,
                 "Grades folder " + grades_folder +
                     " already contains a settings file!\r\n\r\nYou are recommended to click "
                     "Cancel and clear out unused files from that directory.\r\n\r\nClick OK if "
                     "you're certain this directory contains no potential grade contaminant "
                     "files.",
                 ui::vbOKCancel, "AVOID DATA MIS-MERGES") == ui::vbCancel) {
    cx_.show_main_menu();
    return;
  }

  const NewCourseSettings settings{.roster = course.sRoster,
                                   .roster_type = course.sRosterType,
                                   .term = course.sTerm,
                                   .course_number = course.sCourseNumber,
                                   .course = course.sCourse,
                                   .grades_folder = grades_folder,
                                   .docs_folder = cx_.sUserDocDir};
  // The returned text is the surname that later marks lecture codes. No value brings the window
  // back and stops there.
  std::optional<std::string> surname;
  try {
    surname = WriteNewCourseSettings(host, settings, cx_.clock());
  } catch (const office::Error& e) {
    ui::MsgBox(host, "The course settings file " + settings_file +
                         " could not be written.\r\n\r\n" + e.Description());
    Show();
    return;
  }
  if (!surname) {
    Show();
    return;
  }
  // The copy is offered only when the two folders differ; otherwise both paths would name the same
  // settings file.
  if (grades_folder != cx_.sDefaultDocDir) {
    try {
      OfferDefaultSettingsCopy(host, course.sCourse, grades_folder, cx_.sDefaultDocDir);
    } catch (const office::Error& e) {
      ui::MsgBox(host, "The course settings file could not be copied to " +
                           platform::JoinPath(cx_.sDefaultDocDir, kCourseSettingsFile) +
                           ".\r\n\r\n" + e.Description());
      Show();
      return;
    }
  }
  // The settings are loaded from the file just written, so course.sLabels, which the lab codes
  // use, holds that file's labels.
  LoadCourseSettings(cx_);
  BuildFromClassLists(files, *surname);
}

void frmSetupRSini::BuildFromClassLists(const std::vector<std::string>& files,
                                        const std::string& surname) {
  ui::Host& host = GetHost();
  CourseState& course = cx_.course;
  // cx_.xlApp must be set. Assigning the new instance drops any instance it held before.
  std::unique_ptr<office::excel::Application>& xlApp = *cx_.xlApp;
  xlApp = cx_.start_excel();
  office::excel::Application& excel = *xlApp;
  // Spreadsheet prompts are turned off, so opening and saving the class lists runs without
  // questions to the teacher.
  excel.DisplayAlerts(false);

  std::optional<office::excel::Workbook> working;
  ClassListHeadings headings;
  // Until the lists are combined, an error names the first selected file; after that it names the
  // combined workbook.
  std::string current_file = platform::JoinPath(course.sDirGrades.value_or(""), files.at(0));
  // Each failure while reading ends the same way: the progress window is hidden, the teacher is
  // told, the instance is quit and the course menu is shown if one is set.
  const auto give_up = [&](const std::string& file, const std::string& reason) {
    HideProgress();
    ui::MsgBox(host,
               "The class list " + file + " could not be read into the roster.\r\n\r\n" + reason);
    QuitExcel();
    if (cx_.show_course_menu) cx_.show_course_menu();
  };
  try {
    ConvertClassListsAhead(excel, course.sDirGrades.value_or(""), files,
                           [this](const std::vector<std::string>& names) {
                             ShowCourseProgress(cx_, ConvertingCaption(names), 0);
                           });
    working = CombineClassLists(excel, course.sDirGrades.value_or(""), files, course.sTerm);
    current_file = working->FullName();
    CleanClassList(excel, *working);
    headings = FindClassListHeadings(excel);
  } catch (const ClassListError& e) {
    give_up(e.File(), e.what());
    return;
  } catch (const office::Error& e) {
    give_up(current_file, e.Description());
    return;
  }
  // The progress window is hidden on success too, before any message about the headings.
  HideProgress();
  if (!headings.Complete()) {
    ui::MsgBox(host, kMissingHeadings, ui::vbOKOnly, "Is the downloaded roster file really ready?");
    QuitExcel();
    if (cx_.show_course_menu) cx_.show_course_menu();
    return;
  }

  // The heading cell the lab codes count rows and columns from; row 1 below it is the first
  // student row.
  const office::excel::Range anchor = excel.Range(headings.anchor);
  LabCodes codes;
  try {
    // Only spreadsheet errors are caught here, and they are rethrown after cleanup; the
    // unread-rows report runs after the walk so it knows where the walk stopped.
    codes = AssignLabCodes(cx_, anchor, headings, course.sLabels, surname);
    ReportUnreadClassListRows(host, anchor, codes.end_row);
  } catch (const office::Error&) {
    // The failure is reported as any other; the instance does not outlive the operation.
    HideProgress();
    QuitExcel();
    throw;
  }

  // working is set here, since every failure above returned; the sections and rows are moved out
  // of codes.
  RosterHandOver hand_over{.working_workbook = *working,
                           .headings = headings,
                           .sections = std::move(codes.sections),
                           .rows = std::move(codes.rows),
                           .lecture_count = codes.lecture_count,
                           .end_row = codes.end_row};
  // Once handed over, the instance keeps running in xlApp and the window stays hidden; the roster
  // build owns the rest.
  if (roster_build) {
    roster_build(cx_, std::move(hand_over));
    return;
  }
  HideProgress();
  cx_.show_main_menu();
  QuitExcel();
}

void frmSetupRSini::HideProgress() {
  // Only a progress window that is already loaded is hidden.
  if (cx_.frmPercentage && cx_.frmPercentage->Loaded()) (*cx_.frmPercentage)->Hide();
}

void frmSetupRSini::QuitExcel() {
  std::unique_ptr<office::excel::Application>& xlApp = *cx_.xlApp;
  // With no instance, nothing is done, so a second call changes nothing. Otherwise the instance is
  // quit before the pointer is dropped.
  if (!xlApp) return;
  xlApp->Quit();
  xlApp.reset();
}

}  // namespace course
