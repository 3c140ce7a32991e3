// Documents whose parts spell their namespaces as other writers do, the Strict ones among them, are
// read, changed and saved;
// every part of the saved file then binds every prefix it uses, also where a piece of one of them
// was pasted into a new document, and LibreOffice reads the changed text back.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "office/common/ooxml_package.h"
#include "office/common/zip_package.h"
#include "office/word/docx_builder.h"
#include "office/word/files/html_writer.h"
#include "office/word/files/rtf_writer.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/font.h"
#include "office/word/object_model/selection.h"
#include "platform/error.h"
#include "support/libreoffice.h"
#include "support/package_bytes.h"
#include "support/temp_dir.h"
#include "support/xml_namespaces.h"

namespace office::word {
namespace {

using corvane::testing::HaveLibreOffice;
using corvane::testing::MakeDocx;
using corvane::testing::NamespacesOf;
using corvane::testing::PackageNamespaceFaults;
using corvane::testing::Soffice;
using corvane::testing::TempDir;
using corvane::testing::WithParts;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

constexpr char kWord[] = "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

constexpr char kStrictWord[] = "http://purl.oclc.org/ooxml/wordprocessingml/main";
constexpr char kStrictRel[] = "http://purl.oclc.org/ooxml/officeDocument/relationships";

struct Shape {
  const char* writer;
  std::string document;
  office::ZipParts other_parts = {};  // set beside the document part
};

std::vector<Shape> Shapes() {
  return {
      {"the document namespace under another prefix",
       std::string("<ns0:document xmlns:ns0=\"") + kWord +
           "\"><ns0:body><ns0:p><ns0:r><ns0:t>Question one</ns0:t></ns0:r></ns0:p>"
           "</ns0:body></ns0:document>"},
      {"a prefix declared on the paragraph that uses it",
       std::string("<w:document xmlns:w=\"") + kWord +
           "\"><w:body><w:p xmlns:k=\"urn:example:kept\"><w:r><w:t>Question one</w:t></w:r>"
           "<w:r><k:mark k:kind=\"lab\"/></w:r></w:p></w:body></w:document>"},
      {"Strict, under another prefix",
       std::string("<s:document xmlns:s=\"") + kStrictWord + "\" xmlns:rel=\"" + kStrictRel +
           "\" s:conformance=\"strict\"><s:body><s:p><s:r><s:t>Question one</s:t></s:r></s:p>"
           "</s:body></s:document>",
       {{"_rels/.rels",
         std::string("<Relationships "
                     "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
                     "<Relationship Id=\"rId1\" Type=\"") +
             kStrictRel + "/officeDocument\" Target=\"word/document.xml\"/></Relationships>"}}},
  };
}

// The text LibreOffice reads from exam.docx in the folder; empty when it made none.
std::string LibreOfficeText(const TempDir& dir, const std::string& path) {
  const std::string cmd = "cd '" + dir.Path() + "' && " + Soffice(dir.File("profile")) +
                          " --convert-to txt --outdir '" + dir.Path() + "/out' '" + path +
                          "' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return "";
  return TempDir::ReadFile(dir.Path() + "/out/exam.txt");
}

TEST(DocxNamespacesTest, DocumentsOfOtherWritersStayValidThroughEditSaveAndPaste) {
  for (const Shape& shape : Shapes()) {
    SCOPED_TRACE(shape.writer);
    TempDir dir;
    office::ZipParts parts = shape.other_parts;
    parts.emplace_back("word/document.xml", shape.document);
    const std::string path = dir.WriteFile("exam.docx", WithParts(MakeDocx("<w:p/>"), parts));
    Application word;
    Document doc = word.Documents().Open(path);
    ASSERT_EQ(doc.Content().Text().substr(0, 12), "Question one");
    doc.Content().InsertAfter("Answer B");
    doc.SaveAs(path);
    EXPECT_THAT(PackageNamespaceFaults(TempDir::ReadFile(path)), IsEmpty());

    // What the paragraph holds, pasted into a document that never declared its prefixes.
    doc.Content().Select();
    word.Selection().Copy();
    Document fresh = word.Documents().Add();
    word.Selection().Paste();
    fresh.SaveAs(dir.File("pasted.docx"));
    EXPECT_THAT(PackageNamespaceFaults(TempDir::ReadFile(dir.File("pasted.docx"))), IsEmpty());

    if (!HaveLibreOffice()) continue;
    const std::string text = LibreOfficeText(dir, path);
    EXPECT_NE(text.find("Question one"), std::string::npos) << text;
    EXPECT_NE(text.find("Answer B"), std::string::npos) << text;
  }
}

// Paragraphs and text of another writer spelled in the Strict namespace inside a transitional
// document are the document's own: shown, in the web copy and the RTF, and saved in the
// document's namespace.
TEST(DocxNamespacesTest, StrictMarkupInATransitionalDocumentIsReadAsItsOwn) {
  const std::string strict = std::string("\"") + kStrictWord + "\"";
  const std::string body = "<w:p><w:r><w:t>Plain</w:t></w:r></w:p><s:p xmlns:s=" + strict +
                           "><s:r><s:rPr><s:b/></s:rPr><s:t>Strict</s:t></s:r></s:p>"
                           "<w:p><w:r><w:t xmlns:w=" +
                           strict + ">inner</w:t></w:r></w:p>";
  TempDir dir;
  const std::string path = dir.WriteFile("exam.docx", MakeDocx(body));
  Application word;
  Document doc = word.Documents().Open(path);
  EXPECT_EQ(doc.Content().Text(), "Plain\rStrict\rinner\r");
  EXPECT_EQ(doc.Range(6, 12).Font().Bold(), true);
  const DocumentModel& model = doc.Range().Data()->model;
  for (const std::string& out : {WriteHtml(model, "t"), WriteRtf(model)}) {
    EXPECT_NE(out.find("Strict"), std::string::npos) << out;
    EXPECT_NE(out.find("inner"), std::string::npos) << out;
  }
  doc.Content().InsertAfter("Answer B");
  doc.SaveAs(path);
  doc.Close();
  const std::string saved = TempDir::ReadFile(path);
  EXPECT_THAT(PackageNamespaceFaults(saved), IsEmpty());
  const ZipParts parts = ReadZip(saved, 1);
  const std::string* part = ooxml::FindPart(parts, "word/document.xml");
  ASSERT_NE(part, nullptr);
  EXPECT_THAT(NamespacesOf(*part, "p"), ElementsAre(kWord));
  EXPECT_THAT(NamespacesOf(*part, "t"), ElementsAre(kWord));

  if (!HaveLibreOffice()) return;
  const std::string text = LibreOfficeText(dir, path);
  for (const char* shown : {"Plain", "Strict", "inner", "Answer B"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << " in " << text;
}

}  // namespace
}  // namespace office::word
