// The Word engine on a testbank-sized document: 60 pages holding 100 bookmarked questions with 500
// LINK fields. Opens, edits (updates every link, repairs one question, unlinks the fields) and
// saves. Then the same kind of document at 60, 240 and 960 pages (about 8 LINK fields a page)
// whose links read a workbook the benchmark makes, to show how open, update, unlink, going to
// bookmarks and headings, and save grow with the document.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

#include <pugixml.hpp>

#include "office/common/zip_package.h"
#include "office/excel/object_model/application.h"
#include "office/excel/object_model/workbook_link_source.h"
#include "office/word/files/docx_reader.h"
#include "office/word/files/docx_writer.h"
#include "office/word/files/file_format.h"
#include "office/word/object_model/word.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/file_io.h"

namespace {

namespace fs = std::filesystem;
using namespace office::word;

class Workbook : public office::LinkSource {
 public:
  office::LinkAnswer Resolve(const office::LinkRequest& request) override {
    ++asked_;
    return {std::to_string(asked_ % 997) + "." + std::to_string(request.item.size()), ""};
  }

 private:
  long asked_ = 0;
};

void Append(Story& s, std::u32string_view text, std::uint32_t format = 0) {
  for (char32_t c : text) s.Append(c, format, 0);
}

// Questions of about 2,300 characters each (a heading, a stem with five linked numbers, five
// choices and the answer marker), 100 of them to about 60 pages of 12-point text. The links of
// question q read the cells R<q>C1 to R<q>C5 of the sheet FIN of the file.
std::string MakeTestbank(int questions = 100,
                         const std::string& link_file = "/home/t/tb\\\\FIN\\\\FIN.xls") {
  DocumentModel m;
  Story& s = m.story;
  s.Reset();
  ParaFormat heading;
  heading.style = "Heading1";
  const std::uint32_t heading_id = s.ParaFormats().Intern(heading);
  const std::u32string filler =
      U"A sample of a chemical compound is heated in a closed container while its pressure and "
      U"temperature are recorded by the student at regular intervals during the experiment. ";
  for (int q = 1; q <= questions; ++q) {
    const std::string code = "FN" + std::to_string(100 + q);
    const long start = s.Length();
    Append(s, std::u32string(code.begin(), code.end()) + U" Question about gases");
    s.Append(ch::kParagraph, 0, heading_id);
    for (int k = 0; k < 9; ++k) Append(s, filler);
    for (int f = 1; f <= 5; ++f) {
      Append(s, U" value ");
      s.Append(ch::kFieldBegin, 0, 0, s.AddObject(FieldData{}));
      const std::string code_text = " LINK Excel.Sheet.8 \"" + link_file + "\" \"FIN!R" +
                                    std::to_string(q) + "C" + std::to_string(f) + "\" \\a \\t ";
      Append(s, std::u32string(code_text.begin(), code_text.end()));
      s.Append(ch::kFieldSeparator, 0);
      Append(s, U"12.5");
      s.Append(ch::kFieldEnd, 0);
    }
    s.Append(ch::kParagraph, 0);
    Append(s, U"/\\");
    s.Append(ch::kParagraph, 0);
    for (char choice = 'A'; choice <= 'E'; ++choice) {
      Append(s, std::u32string(1, choice) + U") " + filler.substr(0, 60));
      s.Append(ch::kParagraph, 0);
    }
    Append(s, U"{ANSWER: C}");
    s.Append(ch::kParagraph, 0);
    s.SetBookmark(code, start, s.Length());
  }
  Append(s, U"END OF DOCUMENT");
  s.Append(ch::kParagraph, 0, heading_id);
  s.Finish();
  return WriteDocx(m);
}

const std::string& TestbankPath() {
  static const std::string path = [] {
    const std::string p = (fs::temp_directory_path() / "corvane-word-bench.docx").string();
    WriteFileAtomically(p, MakeTestbank());
    return p;
  }();
  return path;
}

void BM_Open(benchmark::State& state) {
  const std::string path = TestbankPath();
  for (auto _ : state) {
    Application app;
    app.Options().UpdateLinksAtOpen(false);
    Document doc = app.Documents().Open(path);
    benchmark::DoNotOptimize(doc.Fields().Count());
  }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMillisecond);

void BM_OpenEditSave(benchmark::State& state) {
  const std::string path = TestbankPath();
  const std::string out = (fs::temp_directory_path() / "corvane-word-bench-out.doc").string();
  for (auto _ : state) {
    Application app;
    Workbook workbook;
    app.SetLinkSource(&workbook);
    app.Options().UpdateLinksAtOpen(false);
    Document doc = app.Documents().Open(path);
    if (doc.Fields().Count() != 500) state.SkipWithError("the document lost fields");
    if (doc.Fields().Update() != 0) state.SkipWithError("an update failed");
    // Repair one question the way the recalculation does: its own fields only.
    doc.Bookmarks().Item("FN150").Range().Fields().Update();
    doc.Content().InsertAfter("\rANSWER KEY FOR \"exam1\"\r");
    for (office::word::Field f : doc.Fields()) {
      if (platform::AsciiLower(f.Code().Text()).find("hyperlink") == std::string::npos) f.Unlink();
    }
    doc.SaveAs(out);
    doc.Close();
  }
  fs::remove(out);
}
BENCHMARK(BM_OpenEditSave)->Unit(benchmark::kMillisecond);

void BM_UpdateAllLinks(benchmark::State& state) {
  Application app;
  Workbook workbook;
  app.SetLinkSource(&workbook);
  app.Options().UpdateLinksAtOpen(false);
  Document doc = app.Documents().Open(TestbankPath());
  for (auto _ : state) benchmark::DoNotOptimize(doc.Fields().Update());
}
BENCHMARK(BM_UpdateAllLinks)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
  Application app;
  app.Options().UpdateLinksAtOpen(false);
  Document doc = app.Documents().Open(TestbankPath());
  const std::string out = (fs::temp_directory_path() / "corvane-word-bench-save.doc").string();
  for (auto _ : state) doc.SaveAs(out);
  fs::remove(out);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

// ---- Documents of 60, 240 and 960 pages whose LINK fields read a generated workbook. ----

constexpr int kLargestPages = 960;

// 100 questions to 60 pages, five links each: about 8 LINK fields a page.
int QuestionsOf(int pages) {
  return pages * 100 / 60;
}

// A sheet FIN of random amounts shown with thousands separators ("42,500"), from one digit to
// seven, drawn anew at every calculation: a cell for every link of the largest document.
const std::string& LinkedWorkbookPath() {
  static const std::string path = [] {
    const std::string p = (fs::temp_directory_path() / "corvane-word-bench-links.xlsx").string();
    office::excel::Application xl;
    office::excel::Workbook wb = xl.Workbooks().Add();
    office::excel::Worksheet sheet = wb.Worksheets()(1);
    sheet.Name("FIN");
    const int rows = QuestionsOf(kLargestPages);
    office::excel::Range cells = sheet.Range("A1:E" + std::to_string(rows));
    cells.NumberFormat("#,##0");
    cells.Formula("=INT(RAND()^4*1000000)");
    wb.SaveAs(p);
    return p;
  }();
  return path;
}

// The document of that many pages, written once.
const std::string& LinkedDocumentPath(int pages) {
  static std::map<int, std::string> paths;
  std::string& path = paths[pages];
  if (path.empty()) {
    path = (fs::temp_directory_path() / ("corvane-word-bench-" + std::to_string(pages) + ".docx"))
               .string();
    WriteFileAtomically(path, MakeTestbank(QuestionsOf(pages), LinkedWorkbookPath()));
  }
  return path;
}

// A word application whose links read the workbook open in a spreadsheet application.
struct LinkedApplications {
  LinkedApplications() {
    xl.Workbooks().Open(LinkedWorkbookPath());
    source.Watch(xl);
    word.SetLinkSource(&source);
    word.Options().UpdateLinksAtOpen(false);
  }
  office::excel::Application xl;
  office::excel::WorkbookLinkSource source;
  Application word;
};

// The sizes each of the benchmarks below runs at, and how its time grows with them.
void Pages(benchmark::internal::Benchmark* b) {
  b->Arg(60)->Arg(240)->Arg(960)->Unit(benchmark::kMillisecond)->Complexity();
}

// Closes an edited document without saving and lets it go, which a benchmark leaves untimed.
void Close(Document doc) {
  doc.Close(SaveOptions::kDoNotSaveChanges);
}

void BM_OpenPages(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const std::string& path = LinkedDocumentPath(pages);
  LinkedApplications apps;
  for (auto _ : state) {
    Document doc = apps.word.Documents().Open(path);
    benchmark::DoNotOptimize(doc.Fields().Count());
    doc.Close();
  }
  state.SetComplexityN(pages);
}
BENCHMARK(BM_OpenPages)->Apply(Pages);

// Documents.Open of a file the application has not seen, which reads it (the reopens above copy
// the model the application kept of it).
void BM_FirstOpenPages(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const std::string& path = LinkedDocumentPath(pages);
  for (auto _ : state) {
    state.PauseTiming();
    auto apps = std::make_unique<LinkedApplications>();
    state.ResumeTiming();
    Document doc = apps->word.Documents().Open(path);
    benchmark::DoNotOptimize(doc.Fields().Count());
    state.PauseTiming();
    doc.Close();
    apps.reset();
    state.ResumeTiming();
  }
  state.SetComplexityN(pages);
}
BENCHMARK(BM_FirstOpenPages)->Apply(Pages);

// Reading a document file into the model, beside the floor of reading: unpacking the package and
// parsing each of its parts with pugixml, nothing more.
void BM_ReadPages(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const std::string bytes = platform::ReadWholeFile(LinkedDocumentPath(pages));
  for (auto _ : state) benchmark::DoNotOptimize(ReadDocx(bytes));
  state.SetComplexityN(pages);
}
BENCHMARK(BM_ReadPages)->Apply(Pages);

void BM_ReadingFloorPages(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  const std::string bytes = platform::ReadWholeFile(LinkedDocumentPath(pages));
  for (auto _ : state) {
    for (const auto& [name, part] : office::ReadZip(bytes, office::err::kFileCorrupt)) {
      pugi::xml_document doc;
      benchmark::DoNotOptimize(doc.load_buffer(part.data(), part.size()));
    }
  }
  state.SetComplexityN(pages);
}
BENCHMARK(BM_ReadingFloorPages)->Apply(Pages);

// Fields.Update on the whole document after each recalculation of the workbook.
void BM_UpdateLinksPages(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  LinkedApplications apps;
  Document doc = apps.word.Documents().Open(LinkedDocumentPath(pages));
  const long fields = doc.Fields().Count();
  for (auto _ : state) {
    state.PauseTiming();
    apps.xl.Calculate();  // new numbers, of other lengths
    state.ResumeTiming();
    if (doc.Fields().Update() != 0) state.SkipWithError("a link failed");
  }
  state.counters["fields"] = static_cast<double>(fields);
  state.SetComplexityN(pages);
}
BENCHMARK(BM_UpdateLinksPages)->Apply(Pages);

// Opens the document of the benchmark's size afresh for each run (untimed) and edits it; check
// then says what the edit left wrong, or null (untimed).
void EditPages(benchmark::State& state, void (*edit)(Document&),
               const char* (*check)(Document&, int pages)) {
  const int pages = static_cast<int>(state.range(0));
  const std::string& path = LinkedDocumentPath(pages);
  LinkedApplications apps;
  for (auto _ : state) {
    state.PauseTiming();
    Document doc = apps.word.Documents().Open(path);
    state.ResumeTiming();
    edit(doc);
    state.PauseTiming();
    if (const char* wrong = check(doc, pages)) state.SkipWithError(wrong);
    Close(std::move(doc));
    state.ResumeTiming();
  }
  state.SetComplexityN(pages);
}

void UnlinkPages(benchmark::State& state, void (*unlink)(Document&)) {
  EditPages(state, unlink, [](Document& doc, int) -> const char* {
    return doc.Fields().Count() != 0 ? "a field stayed" : nullptr;
  });
}

// Fields.Unlink on the whole document.
void BM_UnlinkAllPages(benchmark::State& state) {
  UnlinkPages(state, [](Document& doc) { doc.Fields().Unlink(); });
}
BENCHMARK(BM_UnlinkAllPages)->Apply(Pages);

// Field.Unlink on each field in turn while enumerating them, as a program keeping some kinds does.
void BM_UnlinkEachFieldPages(benchmark::State& state) {
  UnlinkPages(state, [](Document& doc) {
    for (office::word::Field f : doc.Fields()) {
      if (f.Type() == field_type::kLink) f.Unlink();
    }
  });
}
BENCHMARK(BM_UnlinkEachFieldPages)->Apply(Pages);

// Selects each bookmark in turn, as the check of a version does, and adds one beside each.
void BM_BookmarksPages(benchmark::State& state) {
  EditPages(
      state,
      [](Document& doc) {
        long n = 0;
        for (const Bookmark& b : doc.Bookmarks()) {
          b.Select();
          doc.Bookmarks().Add("At" + std::to_string(++n), doc.Range(b.Start(), b.Start()));
        }
      },
      [](Document& doc, int pages) -> const char* {
        return doc.Bookmarks().Count() != 2 * QuestionsOf(pages) ? "a bookmark was not read"
                                                                 : nullptr;
      });
}
BENCHMARK(BM_BookmarksPages)->Apply(Pages);

// Reads each bookmark by its index in location order and types a mark at its start, as a pass
// that marks every question does.
void BM_BookmarkItemsPages(benchmark::State& state) {
  EditPages(
      state,
      [](Document& doc) {
        Bookmarks bookmarks = doc.Bookmarks();
        bookmarks.DefaultSorting(kSortByLocation);
        for (long i = 1; i <= bookmarks.Count(); ++i) {
          const long start = bookmarks.Item(i).Start();
          doc.Range(start, start).InsertBefore("*");
        }
      },
      [](Document& doc, int pages) -> const char* {
        const Bookmarks bookmarks = doc.Bookmarks();
        if (bookmarks.Count() != QuestionsOf(pages)) return "a bookmark went";
        return bookmarks.Item(bookmarks.Count()).Range().Text().starts_with("*FN")
                   ? nullptr
                   : "the last bookmark was not marked";
      });
}
BENCHMARK(BM_BookmarkItemsPages)->Apply(Pages);

// Walks from heading to heading through the document, as the catalog's update does.
void BM_HeadingWalkPages(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  LinkedApplications apps;
  Document doc = apps.word.Documents().Open(LinkedDocumentPath(pages));
  Selection sel = apps.word.Selection();
  for (auto _ : state) {
    long headings = 1;
    sel.GoTo(GoToItem::kHeading, GoToDirection::kFirst, 1);
    for (long before = -1; sel.Start() != before; ++headings) {
      before = sel.Start();
      sel.GoTo(GoToItem::kHeading, GoToDirection::kNext, 1);
    }
    if (headings < QuestionsOf(pages)) state.SkipWithError("the walk missed headings");
  }
  state.SetComplexityN(pages);
}
BENCHMARK(BM_HeadingWalkPages)->Apply(Pages);

void BM_SavePages(benchmark::State& state) {
  const int pages = static_cast<int>(state.range(0));
  LinkedApplications apps;
  Document doc = apps.word.Documents().Open(LinkedDocumentPath(pages));
  const std::string out =
      (fs::temp_directory_path() / "corvane-word-bench-pages-save.doc").string();
  for (auto _ : state) doc.SaveAs(out);
  fs::remove(out);
  state.SetComplexityN(pages);
}
BENCHMARK(BM_SavePages)->Apply(Pages);

}  // namespace

BENCHMARK_MAIN();
