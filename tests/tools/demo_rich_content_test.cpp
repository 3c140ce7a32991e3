// The rich content added to the demo title's documents: every object inside its question's
// bookmark with the part it refers to, the question's numbers and answer as they were, and the
// documents opening in the engine and in LibreOffice.
#include "demo_rich_content.h"

#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "demo_title.h"
#include "office/common/ooxml_package.h"
#include "office/common/ooxml_relationships.h"
#include "office/common/zip_package.h"
#include "office/word/object_model/word.h"
#include "platform/file_io.h"
#include "platform/paths.h"
#include "support/libreoffice.h"
#include "support/temp_dir.h"

namespace tools {
namespace {

namespace word = office::word;
using corvane::testing::TempDir;

class DemoRichContent : public ::testing::Test {
 protected:
  DemoRichContent() {
    WriteDemoTitle(temp_.Path());
    for (const char* file : {kTimeValue, kAnnuities}) {
      before_[file] = Texts(file);
    }
    AddRichDemoContent(Folder());
  }
  static constexpr const char* kTimeValue = "DFIN_TimeValue.doc";
  static constexpr const char* kAnnuities = "DFIN_AnnuitiesBonds.doc";

  std::string Folder() const { return platform::JoinPath(temp_.Path(), DemoTitleNames().folder); }
  std::string Path(const std::string& file) const { return platform::JoinPath(Folder(), file); }
  // The text of every bookmark of a document, by name.
  std::map<std::string, std::string> Texts(const std::string& file) {
    word::Application app;
    app.Options().UpdateLinksAtOpen(false);
    word::Document doc = app.Documents().Open(Path(file));
    std::map<std::string, std::string> texts;
    for (long i = 1; i <= doc.Bookmarks().Count(); ++i) {
      texts[doc.Bookmarks().Item(i).Name()] = doc.Bookmarks().Item(i).Range().Text();
    }
    doc.Close();
    return texts;
  }

  TempDir temp_;
  std::map<std::string, std::map<std::string, std::string>> before_;
};

// Each object stands inside its question's bookmark, refers to a part the package holds, and the
// text of every question without rich content is unchanged; with it, the question's own text is
// all still there, in order.
TEST_F(DemoRichContent, ObjectsStandInTheirQuestionsWithTheirParts) {
  const RichDemoContent c;
  office::ZipParts parts = office::ReadZip(platform::ReadWholeFile(Path(kTimeValue)), 1);
  pugi::xml_document doc;
  ASSERT_TRUE(doc.load_string(office::ooxml::FindPart(parts, "word/document.xml")->c_str()));
  const auto rels = office::ooxml::Relationships::Read(parts, "word/document.xml");
  pugi::xml_node blip = doc.select_node("//a:blip").node();
  ASSERT_TRUE(blip);
  std::string target;
  for (const auto& rel : rels.All()) {
    if (rel.id == blip.attribute("r:embed").value()) target = rel.target;
  }
  const std::string* image = office::ooxml::FindPart(parts, target);
  ASSERT_NE(image, nullptr) << target;
  EXPECT_EQ(*image, RichDemoPicture(true));
  EXPECT_NE(office::ooxml::FindPart(parts, "word/numbering.xml"), nullptr);
  EXPECT_NE(office::ooxml::FindPart(parts, "word/footnotes.xml"), nullptr);

  const std::map<std::string, std::string> after = Texts(kTimeValue);
  for (const auto& [code, text] : before_[kTimeValue]) {
    std::string now = after.at(code);
    // The closing table comes after the question's last line, inside its bookmark.
    if (code == c.closing_table_code) {
      const std::size_t table = now.find(c.closing_table_cells.front());
      ASSERT_NE(table, std::string::npos);
      EXPECT_NE(now.find(c.closing_table_cells.back(), table), std::string::npos);
      now.erase(table);
    }
    if (code == c.table_code || code == c.list_code || code == c.picture_code ||
        code == c.equation_code || code == c.footnote_code) {
      EXPECT_NE(now, text) << code;
      // The heading and stem first, the answer and choices last, as before.
      const std::size_t stem_end = text.find('\r', text.find('\r') + 1) + 1;
      EXPECT_EQ(now.substr(0, stem_end - 1), text.substr(0, stem_end - 1)) << code;
      EXPECT_TRUE(now.ends_with(text.substr(stem_end))) << code;
    } else {
      EXPECT_EQ(now, text) << code;
    }
  }
  EXPECT_NE(after.at(c.table_code).find(c.table_title), std::string::npos);
  EXPECT_NE(after.at(c.list_code).find(c.list_items[1]), std::string::npos);

  const std::map<std::string, std::string> set_up = Texts(kAnnuities);
  EXPECT_TRUE(set_up.at(c.set_up_table_code).starts_with(before_[kAnnuities].at("AN05m")));
  EXPECT_NE(set_up.at(c.set_up_table_code).find(c.set_up_table_cells.back()), std::string::npos);
  for (const auto& [code, text] : before_[kAnnuities]) {
    if (code != c.set_up_table_code) {
      EXPECT_EQ(set_up.at(code), text) << code;
    }
  }
}

TEST_F(DemoRichContent, TheDocumentsOpenInLibreOffice) {
  if (!corvane::testing::HaveLibreOffice()) GTEST_SKIP() << "LibreOffice is not installed";
  for (const char* file : {kTimeValue, kAnnuities}) {
    const std::string cmd =
        "cd '" + Folder() + "' && " + corvane::testing::Soffice(temp_.File("profile")) +
        " --convert-to pdf --outdir '" + temp_.File("pdf") + "' '" + file + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << file;
    const auto pdf = std::filesystem::path(temp_.File("pdf")) /
                     std::filesystem::path(file).replace_extension(".pdf");
    ASSERT_TRUE(std::filesystem::exists(pdf)) << file;
    EXPECT_GT(std::filesystem::file_size(pdf), 5000u) << file;
  }
}

}  // namespace
}  // namespace tools
