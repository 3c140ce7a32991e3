// The road of rich questions (a table, pictures, lists, an equation, a footnote, a table ending a
// set-up) from the testbank to the teacher: each version, its key, its web copy and its printed
// PDF carry them, the versions open in LibreOffice, and the keys stay right.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "demo_rich_content.h"
#include "office/render/desktop_print_service.h"
#include "office/render/pdf_reading.h"
#include "office/render/printers.h"
#include "platform/file_io.h"
#include "request_fixture.h"
#include "support/libreoffice.h"
#include "support/rich_content.h"

namespace generator::testing {
namespace {

namespace fs = std::filesystem;
using corvane::testing::AllRichKinds;
using corvane::testing::RichKinds;

class RichQuestionsTest : public RequestTest {
 protected:
  RichQuestionsTest() { tools::AddRichDemoContent(program.sTestBankDir); }
  const std::vector<std::string> codes_ = {"FV01", "FV02",   "FV03",  "PV01",
                                           "PV02", "AN05am", "AN05bm"};
};

TEST_F(RichQuestionsTest, VersionsKeysAndWebCopiesCarryEveryKindAndTheKeysStayRight) {
  auto request = Make({.codes = codes_, .versions = 2});
  ASSERT_EQ(request->ReturnCode(), "");
  for (int v = 1; v <= 2; ++v) {
    const std::string name = "exam1_Ver" + std::to_string(v);
    SCOPED_TRACE(name);
    request->NewFileName(name + ".doc");
    request->MakeKey(*request);
    request->SaveDocAsHtm(*request);
    EXPECT_EQ(corvane::testing::RichKindsInDocx(platform::ReadWholeFile(DocPath(name + ".doc"))),
              AllRichKinds());
    EXPECT_EQ(corvane::testing::RichKindsInHtml(DocPath(name + ".htm")), AllRichKinds());
    word::Document doc = Open(name + ".doc");
    for (const char* code : {"FV01", "PV01"}) {
      ASSERT_TRUE(doc.Bookmarks().Exists(code)) << code;
      EXPECT_EQ(corvane::testing::WrongKey(code, doc.Bookmarks().Item(code).Range().Text()), "")
          << code;
    }
    doc.Close();
  }
}

TEST_F(RichQuestionsTest, PrintedVersionsShowEveryKind) {
  Make({.codes = codes_, .versions = 1});
  ASSERT_TRUE(Exists("exam1.doc"));
  office::render::testing::EnsureApplication();
  office::render::DesktopPrintService pdf_printer;
  Word().SetPrintService(&pdf_printer);
  Word().ActivePrinter(office::render::kPdfPrinterName);
  word::Document document = Open("exam1.doc");
  Word().PrintOut();
  document.Close();
  EXPECT_EQ(corvane::testing::RichKindsInPdf(DocPath("exam1.pdf")), AllRichKinds());
  // The footnote's room leaves no page empty.
  const std::string text = office::render::testing::PdfText(DocPath("exam1.pdf"));
  std::size_t start = 0;
  for (int page = 1; text.find('\f', start) != std::string::npos; ++page) {
    const std::size_t end = text.find('\f', start);
    EXPECT_NE(text.substr(start, end - start).find_first_not_of(" \n"), std::string::npos)
        << "page " << page << " is empty";
    start = end + 1;
  }
}

TEST_F(RichQuestionsTest, TheMasterAndTheVersionsOpenInLibreOffice) {
  if (!corvane::testing::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  // A version, and a master whose links are kept.
  Make({.codes = codes_, .versions = 1});
  Make({.name = "exam2.doc", .codes = codes_, .save_links = true});
  for (const char* name : {"exam1", "exam2"}) {
    const std::string cmd =
        "cd '" + program.sUserDocDir + "' && " + corvane::testing::Soffice(temp.File("profile")) +
        " --convert-to pdf --outdir '" + temp.File("lo") + "' '" + name + ".doc' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << name;
    const std::string pdf = temp.File("lo") + "/" + name + ".pdf";
    ASSERT_TRUE(fs::exists(pdf)) << name;
    // What LibreOffice draws of them: everything, the equation where its formula module is
    // installed.
    RichKinds drawn = AllRichKinds();
    if (!fs::exists("/usr/lib/libreoffice/program/libsmlo.so")) drawn.erase("equation");
    EXPECT_EQ(corvane::testing::RichKindsInPdf(pdf), drawn) << name;
  }
}

}  // namespace
}  // namespace generator::testing
