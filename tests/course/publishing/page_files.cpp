/*
 * Collects what the page tests read back. ShownTexts flattens each sheet's cells, within the
 * last-cell bounds, into shown text and formula. Leaked reports which secrets occur as substrings
 * of any text. StagedLeaks gathers the raw bytes of the run's hidden staging files under the
 * grades folder and, where a file opens as a workbook, its shown texts too.
 * StepsWithoutStagedSecrets gives the run a progress window whose host calls back on each refresh,
 * so the staging scan runs at every step the run shows.
 */
#include "page_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "office/excel/object_model/application.h"
#include "office/excel/object_model/workbooks.h"
#include "platform/error.h"
#include "ui/form_slot.h"
#include "ui/shared_windows.h"
#include "ui/testing/scripted_host.h"

#include "office/excel/object_model/sheets.h"
#include "office/excel/object_model/worksheet.h"

namespace course::testing {

std::vector<std::string> ShownTexts(const office::excel::Workbook& book) {
  std::vector<std::string> texts;
  for (int s = 1; s <= book.Sheets().Count(); ++s) {
    const auto sheet = book.Sheets().Item(s);
    // The row and column of this range bound both loops, so every cell from A1 to that corner is
    // read, whether used or not.
    const auto last = sheet.Cells().SpecialCells(11);
    for (int r = 1; r <= last.Row(); ++r) {
      for (int c = 1; c <= last.Column(); ++c) {
        const auto cell = sheet.Cells(r, c);
        // Both the shown text and the formula are kept, so a secret that sits only inside a
        // formula is caught too.
        texts.push_back(cell.Text());
        texts.push_back(cell.Formula());
      }
    }
  }
  return texts;
}

std::vector<std::string> Leaked(const std::vector<std::string>& texts,
                                const std::vector<std::string>& secrets) {
  std::vector<std::string> leaked;
  for (const std::string& secret : secrets) {
    for (const std::string& text : texts) {
      if (text.find(secret) == std::string::npos) continue;
      leaked.push_back(secret);
      // Stopping at the first hit lists each secret at most once, in the order of `secrets`,
      // however many texts hold it.
      break;
    }
  }
  return leaked;
}

namespace {

// The texts of `secrets` that a file kept aside in `grades` holds.
std::vector<std::string> StagedLeaks(const std::string& grades,
                                     const std::vector<std::string>& secrets) {
  namespace fs = std::filesystem;
  std::vector<std::string> texts;
  for (const auto& entry : fs::directory_iterator(grades)) {
    // Only the run's hidden staging folders are scanned; the published outputs and other entries
    // in the grades folder are skipped.
    if (!entry.path().filename().string().starts_with(".corvane-run-")) continue;
    for (const auto& file : fs::recursive_directory_iterator(entry.path())) {
      if (!file.is_regular_file()) continue;
      std::ostringstream bytes;
      // The raw bytes are kept first, so a secret in a file that is not a workbook, or that fails
      // to open, is still found.
      bytes << std::ifstream(file.path(), std::ios::binary).rdbuf();
      texts.push_back(bytes.str());
      // A new Application for each file, opening it read-only so the scan leaves the staged file
      // as it is.
      office::excel::Application excel;
      office::excel::OpenOptions options;
      options.ReadOnly = true;
      try {
        const std::vector<std::string> shown =
            ShownTexts(excel.Workbooks().Open(file.path().string(), options));
        texts.insert(texts.end(), shown.begin(), shown.end());
      } catch (const office::Error&) {
        // No workbook: its bytes are what it holds.
      }
    }
  }
  return Leaked(texts, secrets);
}

// A scripted host that calls `watch` each time a form it shows is refreshed.
class WatchingHost : public ui::testing::ScriptedHost {
 public:
  void RefreshForm(ui::Form& form) override {
    ScriptedHost::RefreshForm(form);
    // The callback runs only after the base host has done its refresh, and only if a watch is set.
    if (watch) watch();
  }
  std::function<void()> watch;
};

}  // namespace

std::vector<std::string> StepsWithoutStagedSecrets(CourseContext cx, const std::string& grades,
                                                   const std::vector<std::string>& secrets,
                                                   const std::function<void(CourseContext&)>& run) {
  WatchingHost watcher;
  // The slot's factory builds the progress form on the watching host, so that form's refreshes
  // reach WatchingHost::RefreshForm.
  ui::FormSlot<ui::frmPercentage> watched{
      [&] { return std::make_unique<ui::frmPercentage>(watcher); }};
  std::vector<std::string> steps;
  watcher.watch = [&] {
    // The form's caption at this refresh names the step; it is recorded even when leaks were
    // reported, so the result keeps every step in order.
    const std::string step = watched.Get().Caption();
    for (const std::string& leak : StagedLeaks(grades, secrets))
      ADD_FAILURE() << leak << " is written aside at \"" << step << "\"";
    steps.push_back(step);
  };
  // `cx` is a copy, so only this run sees the substitute progress window; the caller's context is
  // untouched.
  cx.frmPercentage = &watched;
  run(cx);
  return steps;
}

}  // namespace course::testing
