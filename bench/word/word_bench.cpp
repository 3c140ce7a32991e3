// The Word engine on a testbank-sized document: 60 pages holding 100 bookmarked questions with 500
// LINK fields. Opens, edits (updates every link, repairs one question, unlinks the fields) and
// saves.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "office/word/files/docx_writer.h"
#include "office/word/files/file_format.h"
#include "office/word/object_model/word.h"
#include "platform/case_folding.h"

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

// 100 questions of about 2,300 characters each (a heading, a stem with five linked numbers,
// five choices and the answer marker): about 60 pages of 12-point text.
std::string MakeTestbank() {
  DocumentModel m;
  Story& s = m.story;
  s.Reset();
  ParaFormat heading;
  heading.style = "Heading1";
  const std::uint32_t heading_id = s.ParaFormats().Intern(heading);
  const std::u32string filler =
      U"A sample of a chemical compound is heated in a closed container while its pressure and "
      U"temperature are recorded by the student at regular intervals during the experiment. ";
  for (int q = 1; q <= 100; ++q) {
    const std::string code = "FN" + std::to_string(100 + q);
    const long start = s.Length();
    Append(s, std::u32string(code.begin(), code.end()) + U" Question about gases");
    s.Append(ch::kParagraph, 0, heading_id);
    for (int k = 0; k < 9; ++k) Append(s, filler);
    for (int f = 1; f <= 5; ++f) {
      Append(s, U" value ");
      s.Append(ch::kFieldBegin, 0, 0, s.AddObject(FieldData{}));
      const std::string code_text = " LINK Excel.Sheet.8 \"/home/t/tb\\\\FIN\\\\FIN.xls\" \"FIN!R" +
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

}  // namespace

BENCHMARK_MAIN();
