// Writes the demo title's documents through the Word engine: headings in the built-in heading
// styles, a bookmark per question and per set-up passage, LINK fields whose results already hold
// the workbook's display texts, and the hidden markers of answers, choices and sheets.
#include "demo_title.h"

#include "office/excel/files/workbook_file.h"

#include <filesystem>
#include <vector>

#include "book_link_source.h"
#include "demo_workbook.h"
#include "office/word/model/field_code.h"
#include "office/word/model/styles.h"
#include "office/word/object_model/word.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/settings_line.h"
#include "platform/text_file.h"
#include "testbank/catalog_update.h"

namespace tools {

namespace {

namespace word = office::word;

constexpr int kHeading2 = word::builtin_style::kHeading1 - 1;
constexpr const char* kChoiceLetters = "abcde";
constexpr const char* kFiveBlanks = "     ";

// Body text; a title or part heading (Heading 1); a question heading (Heading 2); body text that
// opens a set-up passage, with the space before it that a question heading has.
enum class Style { kNormal, kPart, kQuestion, kSetUp };

// A piece of a paragraph: plain text, or the linked number of a cell of the question.
struct Piece {
  std::string text;
  std::string link_label;  // non-empty: a LINK field to this cell
  bool hidden = false;     // hidden text in a paragraph that is not
};

// The text of a testbank document, collected paragraph by paragraph and then written through the
// Word engine in one go: the text first, then styles and hidden text, then bookmarks, then the
// fields from the last to the first, so that no position taken earlier moves.
class DocumentText {
 public:
  DocumentText(const DemoWorkbookCells& cells, std::string workbook_path)
      : cells_(cells), workbook_path_(std::move(workbook_path)) {}

  // Appends a paragraph and returns its start.
  long Paragraph(Style style, bool hidden, const std::string& code,
                 const std::vector<Piece>& pieces) {
    if (!paragraphs_.empty()) body_ += '\r';
    const long start = static_cast<long>(body_.size());
    for (const Piece& piece : pieces) {
      if (piece.hidden) {
        hidden_.push_back(
            {static_cast<long>(body_.size()), static_cast<long>(body_.size() + piece.text.size())});
      }
      if (piece.link_label.empty()) {
        body_ += piece.text;
      } else {
        links_.push_back({static_cast<long>(body_.size()),
                          DemoLinkCode(workbook_path_, cells_.At(code, piece.link_label).Item())});
        body_ += '0';  // stands in for the field until the field replaces it
      }
    }
    paragraphs_.push_back({start, static_cast<long>(body_.size()) + 1, style, hidden});
    return start;
  }
  // The end of the last paragraph, its mark included.
  long End() const { return paragraphs_.empty() ? 0 : paragraphs_.back().end; }
  // How many paragraphs there are so far.
  std::size_t Count() const { return paragraphs_.size(); }
  // Keeps each paragraph in [first, end) whole and on the page of the paragraph after it.
  void KeepWithNext(std::size_t first, std::size_t end) {
    for (std::size_t i = first; i < end; ++i) paragraphs_[i].kept = true;
  }
  void Bookmark(const std::string& name, long start, long end) {
    bookmarks_.push_back({name, start, end});
  }

  void Write(word::Application& app, const std::string& path) const {
    word::Document doc = app.Documents().Add();
    doc.Styles().Item(word::builtin_style::kNormal).Font().Name("Arial").Size(12);
    doc.Range(0, 0).InsertAfter(body_);
    const std::string normal = doc.Styles().Item(word::builtin_style::kNormal).Id();
    const std::string part = doc.Styles().Item(word::builtin_style::kHeading1).Id();
    const std::string question = doc.Styles().Item(kHeading2).Id();
    const double question_space = doc.Styles().Item(kHeading2).ParagraphFormat().SpaceBefore();
    for (const Para& p : paragraphs_) {
      word::Range range = doc.Range(p.start, p.end);
      range.ParagraphFormat().Style(p.style == Style::kPart       ? part
                                    : p.style == Style::kQuestion ? question
                                                                  : normal);
      if (p.style == Style::kSetUp) range.ParagraphFormat().SpaceBefore(question_space);
      if (p.kept) range.ParagraphFormat().KeepTogether(true).KeepWithNext(true);
      if (p.hidden) range.Font().Hidden(true);
    }
    for (const auto& [start, end] : hidden_) doc.Range(start, end).Font().Hidden(true);
    for (const Mark& m : bookmarks_) doc.Bookmarks().Add(m.name, doc.Range(m.start, m.end));
    for (auto it = links_.rbegin(); it != links_.rend(); ++it) {
      doc.Fields().Add(doc.Range(it->at, it->at + 1), word::field_type::kLink, it->code);
    }
    doc.SaveAs(path);
    doc.Close(word::SaveOptions::kDoNotSaveChanges);
  }

 private:
  struct Para {
    long start, end;
    Style style;
    bool hidden;
    bool kept = false;
  };
  struct Mark {
    std::string name;
    long start, end;
  };
  struct Link {
    long at;
    std::string code;
  };
  const DemoWorkbookCells& cells_;
  std::string workbook_path_;
  std::string body_;
  std::vector<Para> paragraphs_;
  std::vector<std::pair<long, long>> hidden_;
  std::vector<Mark> bookmarks_;
  std::vector<Link> links_;
};

// A text with "{label}" where a linked number stands, as pieces.
std::vector<Piece> Pieces(const std::string& text) {
  std::vector<Piece> out;
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t open = text.find('{', i);
    const std::size_t close = open == std::string::npos ? open : text.find('}', open);
    if (close == std::string::npos) break;
    out.push_back({text.substr(i, open - i), ""});
    out.push_back({"", text.substr(open + 1, close - open - 1)});
    i = close + 1;
  }
  out.push_back({text.substr(i), ""});
  return out;
}

// The choices marker: the program finds the choices by it, and students never see it.
Piece ChoicesMarker() {
  return {"/\\", "", true};
}

// A set-up passage: its one paragraph under the bookmark, then its hidden sheet line outside it,
// both kept on the page of the question that follows.
void WriteSetUp(DocumentText& text, const DemoPart& part, const DemoQuestion& q) {
  const std::size_t first = text.Count();
  const long start = text.Paragraph(Style::kSetUp, false, q.code, Pieces(q.stem));
  const long end = text.End();
  text.Paragraph(Style::kNormal, true, q.code, {{"xlAddress " + part.sheet, ""}});
  text.KeepWithNext(first, text.Count());
  text.Bookmark(q.code, start, end);
}

// A question: heading, stem, hidden answer line (its letter linked to where the workbook drew the
// answer), choices after the hidden choices marker, an optional hidden note and the hidden sheet
// line, all under the question's bookmark. Every paragraph up to the last choice is kept whole and
// with the next, so a question prints on one page.
void WriteQuestion(DocumentText& text, const DemoPart& part, const DemoQuestion& q) {
  const std::size_t first = text.Count();
  const long start =
      text.Paragraph(Style::kQuestion, false, q.code, {{q.code + " " + q.title, ""}});
  text.Paragraph(Style::kNormal, false, q.code, Pieces(q.stem));
  text.Paragraph(Style::kNormal, true, q.code, {{"{ANSWER: ", ""}, {"", "key"}, {"}", ""}});
  if (q.layout == ChoiceLayout::kSeparateLines) {
    for (int k = 0; k < 5; ++k) {
      text.Paragraph(Style::kNormal, false, q.code,
                     {ChoicesMarker(),
                      {std::string(1, kChoiceLetters[k]) + ". ", ""},
                      {"", PrintedChoiceLabel(k + 1)}});
    }
  } else {
    std::vector<Piece> line = {ChoicesMarker()};
    for (int k = 0; k < 5; ++k) {
      line.push_back({std::string(k == 0 ? "" : kFiveBlanks) + kChoiceLetters[k] + ". ", ""});
      line.push_back({"", PrintedChoiceLabel(k + 1)});
    }
    text.Paragraph(Style::kNormal, false, q.code, line);
  }
  text.KeepWithNext(first, text.Count() - 1);
  if (!q.note.empty()) text.Paragraph(Style::kNormal, true, q.code, {{q.note, ""}});
  text.Paragraph(Style::kNormal, true, q.code, {{"xlAddress " + part.sheet, ""}});
  text.Bookmark(q.code, start, text.End());
}

// A document: its title heading, which the catalog lists alone, then each part under its part
// heading, then the heading that ends it.
void WriteDocument(word::Application& app, const DemoDocument& doc, const DemoWorkbookCells& cells,
                   const std::string& workbook_path, const std::string& path) {
  DocumentText text(cells, workbook_path);
  text.Paragraph(Style::kPart, false, "", {{DemoTitleNames().title + " - " + doc.title, ""}});
  for (const DemoPart& part : doc.parts) {
    text.Paragraph(Style::kPart, false, "", {{"Part " + part.code + " " + part.title, ""}});
    for (const DemoQuestion& q : part.questions) {
      if (q.IsSetUp()) {
        WriteSetUp(text, part, q);
      } else {
        WriteQuestion(text, part, q);
      }
    }
  }
  text.Paragraph(Style::kPart, false, "", {{"END OF DOCUMENT", ""}});
  text.Write(app, path);
}

std::vector<std::string> SettingsLines(const DemoTitleNames& names, const std::string& laid_at) {
  std::vector<std::string> lines = {
      "# " + names.title +
      ": documents with the part codes of their questions (user questions "
      "first), the workbook, the catalog and the folder for new documents"};
  for (const DemoDocument& doc : DemoDocuments()) {
    std::string codes;
    for (const DemoPart& part : doc.parts) codes += (codes.empty() ? "" : " ") + part.code;
    lines.push_back(platform::SettingLine(doc.file_name, codes));
  }
  lines.push_back(platform::SettingLine("XL", names.workbook));
  lines.push_back(platform::SettingLine("CAT", names.catalog));
  lines.push_back(platform::SettingLine("DOCDIR", platform::JoinPath(laid_at, "UserDocuments")));
  return lines;
}

}  // namespace

std::string DemoLinkCode(const std::string& workbook_path, const std::string& item) {
  return "Excel.Sheet.8 " + word::QuoteForField(workbook_path) + " " + word::QuoteForField(item) +
         " \\a \\t";
}

void WriteDemoTitle(const std::string& data_folder, const std::string& laid_at_arg) {
  const std::string laid_at = laid_at_arg.empty() ? data_folder : laid_at_arg;
  const DemoTitleNames names;
  const std::string folder = platform::JoinPath(data_folder, names.folder);
  const std::string laid_folder = platform::JoinPath(laid_at, names.folder);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  if (ec) throw office::Error(office::err::kPathNotFound, "Cannot make the folder " + folder + ".");

  office::excel::CalcEngine engine;
  office::excel::WorkbookContent workbook(engine);
  office::excel::Book& book = *workbook.book;
  const DemoWorkbookCells cells = FillDemoWorkbook(book);
  if (!DrawWithoutErrors(book, cells, kDemoDrawSeed)) {
    throw office::Error(office::err::kExcelFailure, "The demo workbook keeps drawing errors.");
  }
  SetDemoColumnWidths(workbook);
  office::excel::SaveWorkbookFile(platform::JoinPath(folder, names.workbook), workbook);
  const std::string workbook_path = platform::JoinPath(laid_folder, names.workbook);

  BookLinkSource source(book, workbook_path);
  word::Application app;
  app.SetLinkSource(&source);
  for (const DemoDocument& doc : DemoDocuments()) {
    WriteDocument(app, doc, cells, workbook_path, platform::JoinPath(folder, doc.file_name));
  }

  platform::WriteTextLines(platform::JoinPath(folder, names.settings_file),
                           SettingsLines(names, laid_at));
  const std::vector<std::string> title = {
      platform::SettingLine("TITLE", names.title),
      platform::SettingLine("TESTBANKDIR", laid_folder),
      platform::SettingLine("INIFILE", names.settings_file),
      platform::SettingLine("STITLECODE", names.title_code),
  };
  platform::WriteTextLines(platform::JoinPath(data_folder, "Corvane.ini"), title);
  platform::WriteTextLines(platform::JoinPath(data_folder, "CorvaneTitleLastUsed.txt"), title);
}

namespace {

// The catalog update without a window: no progress to show, no printing, and a document that
// draws the format warning, or a catalog name the update would have to ask about, fails the run.
class UnattendedPrompts : public testbank::CatalogPrompts {
 public:
  void Progress(const std::string&, float) override {}
  bool FormatWarning(const std::string& prompt) override {
    throw office::Error(office::err::kInvalidCall, prompt);
  }
  bool OfferPrint(const std::string&) override { return false; }
  void RefuseCatalog(const std::string& prompt) override {
    throw office::Error(office::err::kInvalidCall, prompt);
  }
  bool ReplaceNonCatalog(const std::string& prompt) override {
    throw office::Error(office::err::kInvalidCall, prompt);
  }
};

}  // namespace

void CatalogDemoTitle(const std::string& data_folder) {
  const DemoTitleNames names;
  testbank::TestBankCollection bank;
  bank.TestBankDir(platform::JoinPath(data_folder, names.folder));
  bank.IniFileName(names.settings_file);
  bank.LoadIniData();
  const testbank::CatalogNames catalog{bank.TestBankDir(), names.title_code, bank.CatalogName(),
                                       names.title_code + "TQcatalog.doc"};
  word::Application app;
  UnattendedPrompts prompts;
  testbank::UpdateCatalog(app, bank, catalog, testbank::CatalogScope::kAllFiles, prompts);
}

}  // namespace tools
