#include "testbank/catalog_update.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "office/word/object_model/word.h"
#include "platform/case_folding.h"
#include "platform/paths.h"
#include "testbank/catalog_names.h"
#include "testbank/printing.h"

namespace testbank {
namespace {

namespace word = office::word;

bool EndsTheWalk(const std::string& heading) {
  return platform::ToLower(heading).find("end of document") != std::string::npos;
}

// The heading paragraph at the selection's heading: selected to its end, copied, its text.
std::string CopyHeading(word::Application& wdApp) {
  word::Selection selection = wdApp.Selection();
  selection.EndOf(word::Unit::kParagraph, word::Movement::kExtend);
  selection.Copy();
  return selection.Range().Text();
}

}  // namespace

std::string FormatWarningText(const std::string& word_file_name, const std::string& catalog_file) {
  return word_file_name +
         " contains formatting that violates specifications \r\n"
         "  for the Corvane system.  Use Word to inspect the file.  \r\n"
         "  Possible format violations include:\r\n"
         "     - the file is missing the END OF DOCUMENT statement,\r\n"
         "     - a table cell is formatted with a Heading style.\r\n"
         "\r\n"
         "Choose YES to halt execution of the cataloging (recommended).\r\n"
         "\r\n"
         "Choose NO to continue cataloging.  If execution subsequently appears\r\n"
         "  to get stuck in an infinite loop, then hit ctrl-alt-del, select Corvane,\r\n"
         "  and click End Task.  Inspect " +
         catalog_file + " for a clue.";
}

std::string CatalogPrintOfferText() {
  return "The new catalog of Questions from the testbank's document collection has\r\n"
         "  been made and saved. They now may be selected when running Corvane.\r\n"
         "\r\n"
         "Click Yes to print the catalog on your default Word printer.\r\n"
         "Click No to forgo printing.";
}

CatalogUpdate::CatalogUpdate(word::Application& wdApp, const TestBankCollection& oTestBank,
                             const CatalogNames& names, CatalogPrompts& prompts)
    : word_(wdApp), bank_(oTestBank), names_(names), prompts_(prompts) {}

bool CatalogUpdate::MayWrite(CatalogScope scope) {
  std::vector<std::string> catalogs;
  if (scope != CatalogScope::kNone && bank_.Count() >= 1) catalogs.push_back(names_.sTQCatalogFile);
  if (scope == CatalogScope::kAllFiles && bank_.Count() >= 2) {
    catalogs.push_back(names_.sCatalogFile);
  }
  for (const std::string& catalog : catalogs) {
    if (const auto refusal = CatalogNameRefusal(bank_, names_.sTestBankDir, catalog)) {
      prompts_.RefuseCatalog(*refusal);
      return false;
    }
  }
  for (const std::string& catalog : catalogs) {
    const std::string path = platform::JoinPath(names_.sTestBankDir, catalog);
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !IsCatalogDocument(word_, path) &&
        !prompts_.ReplaceNonCatalog(ReplaceNonCatalogText(catalog))) {
      return false;
    }
  }
  return true;
}

void CatalogUpdate::Run(CatalogScope scope, mkPFile& writer) {
  const long n = scope == CatalogScope::kUserQuestions ? 1
                 : scope == CatalogScope::kAllFiles    ? bank_.Count()
                                                       : 0;
  std::string catalog;
  for (long i = 1; i <= n; ++i) {
    current_ = bank_.Item(i).WordFileName;
    if (i == 1 || i == 2) {
      word::Document document = word_.Documents().Add();
      word_.ActiveWindow().View().ShowHiddenText(true);
      word_.Selection().Font().Hidden(true);
      word_.Options().AllowFastSave(true).UpdateLinksAtOpen(false).UpdateLinksAtPrint(false);
      document.PageSetup()
          .TopMargin(72)
          .BottomMargin(72)
          .LeftMargin(72)
          .RightMargin(72)
          .Gutter(0)
          .HeaderDistance(36)
          .FooterDistance(36)
          .PageWidth(612)
          .PageHeight(792);
      catalog = i == 1 ? names_.sTQCatalogFile : names_.sCatalogFile;
      document.SaveAs(platform::JoinPath(names_.sTestBankDir, catalog));
    }
    const std::string path = platform::JoinPath(names_.sTestBankDir, current_);
    word_.Documents().Open(path);
    prompts_.Progress("Cataloging " + current_ + " ...",
                      static_cast<float>(i - 1) / static_cast<float>(n) * 100);
    Walk(path, catalog, writer);
    if (i == 1) {
      Complete(catalog);
      word_.Documents()
          .Item(platform::JoinPath(names_.sTestBankDir, catalog))
          .Close(word::SaveOptions::kSaveChanges);
    }
    word_.Documents().Item(path).Close(word::SaveOptions::kDoNotSaveChanges);
  }
  // A title of one document has no main catalog to finish.
  if (scope == CatalogScope::kAllFiles && n >= 2) {
    Complete(catalog);
    if (prompts_.OfferPrint(CatalogPrintOfferText())) PrintActiveDocument(word_);
    word_.Documents()
        .Item(platform::JoinPath(names_.sTestBankDir, catalog))
        .Close(word::SaveOptions::kSaveChanges);
  }
}

void CatalogUpdate::Walk(const std::string& path, const std::string& catalog, mkPFile& writer) {
  // A document without bookmarks counts as one of one bookmark.
  const long bookmarks = std::max(1L, word_.ActiveDocument().Bookmarks().Count());
  word_.Selection().GoTo(word::GoToItem::kHeading, word::GoToDirection::kFirst, 1, "");
  std::string sHeading = CopyHeading(word_);
  PasteInto(catalog, path);
  long headings = 0;
  while (!EndsTheWalk(sHeading)) {
    ++headings;
    const long before = word_.Selection().Start();
    word_.Selection().GoTo(word::GoToItem::kHeading, word::GoToDirection::kNext, 1, "");
    if (word_.Selection().Start() == before) {
      // Past the last heading: the walk would only repeat it. The document lacks its end.
      prompts_.FormatWarning(FormatWarningText(current_, catalog));
      return;
    }
    sHeading = CopyHeading(word_);
    writer.wFile(sHeading);
    PasteInto(catalog, path);
    if (headings > bookmarks + 50 && prompts_.FormatWarning(FormatWarningText(current_, catalog))) {
      return;
    }
  }
}

void CatalogUpdate::PasteInto(const std::string& catalog, const std::string& path) {
  word_.Documents().Item(catalog).Activate();
  word_.Selection().Paste();
  word_.Documents().Item(path).Activate();
}

void CatalogUpdate::Complete(const std::string& catalog) {
  word_.Documents().Item(catalog).Activate();
  word::Selection selection = word_.Selection();
  selection.TypeParagraph();
  selection.TypeText("CATALOG COMPLETE");
  selection.WholeStory();
  selection.Font().Hidden(false);
}

bool UpdateCatalog(word::Application& wdApp, const TestBankCollection& oTestBank,
                   const CatalogNames& names, CatalogScope scope, CatalogPrompts& prompts) {
  CatalogUpdate update(wdApp, oTestBank, names, prompts);
  if (!update.MayWrite(scope)) return false;
  mkPFile writer(names.sTestBankDir, names.sTitleCode, scope != CatalogScope::kUserQuestions);
  update.Run(scope, writer);
  writer.Finish();
  return true;
}

}  // namespace testbank
