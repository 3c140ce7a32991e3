/*
 * Prepares the spreadsheet instance for recalculating documents and checks Word field results for
 * spreadsheet errors. SetUpAddInsAndOpenWorkbook runs the data folder's loader when the add-in is
 * not listed. It then switches both add-ins off around opening the workbook, switches them on
 * again afterwards, and returns the open failure instead of throwing it. UpdateFields turns a
 * failed field update into an error, and ShowsError and FirstError scan field results for the
 * error texts.
 */
#include "generator/version_recalculation.h"

#include "platform/paths.h"
#include "program/workbook_password.h"
#include "ui/host.h"

namespace generator {
namespace {

namespace word = office::word;
namespace excel = office::excel;

constexpr const char* kAddIn = "corvane";
constexpr const char* kToolPak = "analysis toolpak";
constexpr const char* kLoader = "addin_loader.xls";
constexpr const char* kLoaderMacro = "corv_addin";
// Matched as substrings, so each entry needs only the leading part of an error text: "#DIV/0!"
// matches "#DIV".
constexpr std::array<const char*, 8> kErrorTexts = {"#VALUE", "#DIV", "#NUM",  "#NAME",
                                                    "#N/A",   "#REF", "#NULL", "#RECALCULATE"};

// Never returns. After the message, quitting the spreadsheet and showing Word are each attempted
// with errors ignored, then both windows are hidden and the host ends the program.
[[noreturn]] void EndForMissingLoader(RequestContext& context, excel::Application& xl,
                                      word::Application& word) {
  ui::MsgBox(context.host, "Cannot find required file corvane.xla", ui::vbOKOnly,
             "Quit Corvane, then start Excel and open the file " +
                 platform::JoinPath(context.sAppDataDir, kLoader) + " and then restart Corvane!");
  office::ResumeNext resume;
  resume([&] { xl.Quit(); });
  if (context.show_word) resume([&] { context.show_word(word); });
  context.frmPercentage->Hide();
  context.frmBackground->Hide();
  context.host.EndNow();
}

}  // namespace

bool ShowsError(const std::string& result) {
  // A result with no '#' cannot contain any of the error texts, so the list is not scanned.
  if (result.find('#') == std::string::npos) return false;
  for (const char* error : kErrorTexts) {
    if (result.find(error) != std::string::npos) return true;
  }
  return false;
}

std::optional<long> FirstError(const word::Fields& fields, long from) {
  const long count = fields.Count();
  // Indices are 1-based and the count is inclusive, so a `from` past the count returns nullopt at
  // once.
  for (long k = from; k <= count; ++k) {
    if (ShowsError(fields.Item(k).Result().Text())) return k;
  }
  return std::nullopt;
}

void UpdateFields(word::Fields fields, const std::string& where) {
  const long failed = fields.Update();
  if (failed == 0) return;
  std::string reason;
  // Only the first recorded failure's reason goes into the message, and only when that list is not
  // empty.
  if (!fields.LastUpdateFailures().empty()) reason = fields.LastUpdateFailures().front().reason;
  throw office::Error(office::err::kCommandFailed, "Field " + std::to_string(failed) + " of " +
                                                       where + " could not be updated" +
                                                       (reason.empty() ? "" : ": " + reason));
}

std::optional<office::Error> SetUpAddInsAndOpenWorkbook(RequestContext& context,
                                                        excel::Application& xl,
                                                        word::Application& word,
                                                        const std::string& workbook_path) {
  office::ResumeNext resume;
  // Reading the item is only a probe: an error number afterwards means the add-in is not listed.
  resume([&] { (void)xl.AddIns().Item(kAddIn); });
  if (resume.LastErrorNumber() != 0) {
    office::ResumeNext loader;
    const std::string path = platform::JoinPath(context.sAppDataDir, kLoader);
    loader([&] { xl.Workbooks().Open(path); });
    loader([&] { xl.Run(kLoaderMacro); });
    loader([&] { xl.Workbooks().Item(path).Close(false); });
    // If the loader steps leave an error number, the program ends here and this call does not
    // return.
    if (loader.LastErrorNumber() != 0) EndForMissingLoader(context, xl, word);
  }
  // Both add-ins are switched off before the workbook opens and switched on again after it,
  // whether or not the open succeeded. Errors in these steps are ignored.
  resume([&] { xl.AddIns().Item(kToolPak).Installed(false); });
  resume([&] { xl.AddIns().Item(kAddIn).Installed(false); });
  std::optional<office::Error> open_failure;
  try {
    xl.Workbooks().Open(
        workbook_path,
        {.UpdateLinks = 0, .Password = program::WorkbookPassword(context.sAppDataDir)});
  } catch (const office::Error& e) {
    // Kept rather than thrown, so the add-ins below are reinstalled before the caller sees the
    // failure.
    open_failure = e;
  }
  resume([&] {
    excel::AddIn add_in = xl.AddIns().Item(kAddIn);
    if (!add_in.Installed()) add_in.Installed(true);
  });
  resume([&] {
    excel::AddIn tool_pak = xl.AddIns().Item(kToolPak);
    if (!tool_pak.Installed()) tool_pak.Installed(true);
  });
  return open_failure;
}

}  // namespace generator
