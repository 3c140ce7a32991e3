// The exam header template: the cover, the instructions around the printed version number, one
// formula sheet per exam and the detachable instruction page, written through the Word engine
// with a bookmark over each block.
#include "course_template_header.h"

#include <string>
#include <vector>

#include "course/exams/stacks/header_template.h"
#include "office/word/object_model/word.h"

namespace tools {

namespace word = office::word;
namespace block = course::header_block;

namespace {

// One paragraph of a block.
struct Line {
  std::string text;
  bool bold = false;
  // Size is in points; 11 matches the Normal style that BuildHeaderTemplate sets, so Text and Bold
  // lines keep the base size.
  double size = 11;
};

// A bookmarked block: its paragraphs, each ended by a paragraph mark, optionally starting on a
// page of its own (a page break before its first paragraph, inside the block).
struct Block {
  std::string bookmark;
  // When set, a '\f' is placed after the block's start offset, so the page break falls inside the
  // block's bookmark.
  bool new_page = false;
  std::vector<Line> lines;
};

Line Heading(std::string text) {
  return {std::move(text), true, 14};
}
Line Bold(std::string text) {
  return {std::move(text), true, 11};
}
Line Text(std::string text) {
  return {std::move(text), false, 11};
}

// Blocks are written in this order. The shared blocks take their bookmark names from
// course::header_block, and the formula sheets use literal names.
std::vector<Block> Blocks() {
  return {
      {block::kCover,
       false,
       {Heading("FINAL ASSESSMENT BOOKLET"), Text(""),
        Text("Do not open this booklet until the proctor tells you to begin."), Text(""),
        Text("Write your name on the line below and on your answer sheet."),
        Bold(std::string("Course: ") + course::kCoursePlaceholder)}},
      {block::kInstructions,
       false,
       {Text(""), Bold("General instructions"),
        Text("1. Use a soft pencil on the answer sheet and fill each bubble completely."),
        Text("2. Mark exactly one answer per question; a question with two marks scores zero."),
        Text("3. A financial calculator without stored notes is allowed; phones stay switched "
             "off and out of sight."),
        Text("4. Scratch work may be done in this booklet; only the answer sheet is graded.")}},
      {block::kFirstExamInstructions,
       false,
       {Text("5. This first exam covers time value of money, interest rates and the basic "
             "financial statements. Carry intermediate results to at least four decimals."),
        Text("6. If you have never filled in a scan sheet before, raise your hand now and the "
             "proctor will show you how.")}},
      {block::kOtherExamInstructions,
       false,
       {Text("5. Material from earlier exams may reappear; the formula sheet at the back of the "
             "booklet lists what you are expected to recognise."),
        Text("6. Round only your final answer and choose the option closest to it.")}},
      {block::kClosingInstructions,
       false,
       {Text("7. Hand in this booklet together with your answer sheet when you leave."), Text(""),
        Bold("Enter this number in the VERSION field of your answer sheet:")}},
      {block::kAfterVersion,
       false,
       {Text("   (a wrong version number means your sheet is scored against the wrong key)"),
        Text("")}},
      {"ex1_formulas",
       true,
       {Heading("Formula sheet: exam 1"), Text("Future value: FV = PV (1 + r)^n"),
        Text("Present value: PV = FV / (1 + r)^n"),
        Text("Effective annual rate: EAR = (1 + APR/m)^m - 1"),
        Text("Annuity present value: PV = C [1 - (1 + r)^-n] / r"),
        Text("Annuity future value: FV = C [(1 + r)^n - 1] / r"), Text("Perpetuity: PV = C / r")}},
      {"ex2_formulas",
       true,
       {Heading("Formula sheet: exam 2"),
        Text("Bond price: P = C [1 - (1 + y)^-n] / y + F / (1 + y)^n"),
        Text("Current yield = annual coupon / price"),
        Text("Dividend growth model: P0 = D1 / (k - g)"), Text("Required return: k = D1 / P0 + g"),
        Text("Holding period return = (P1 - P0 + D1) / P0")}},
      {"ex3_formulas",
       true,
       {Heading("Formula sheet: exam 3"),
        Text("Net present value: NPV = sum of CFt / (1 + k)^t - CF0"),
        Text("Profitability index = PV of future cash flows / initial outlay"),
        Text("Payback period = years before recovery + unrecovered cost / cash flow of that year"),
        Text("WACC = wd kd (1 - T) + wp kp + we ke"),
        Text("Operating cash flow = EBIT (1 - T) + depreciation")}},
      {"ex4_formulas",
       true,
       {Heading("Formula sheet: exam 4"), Text("Expected return: E(R) = sum of pi Ri"),
        Text("Variance: s^2 = sum of pi (Ri - E(R))^2"),
        Text("Portfolio return: Rp = sum of wi Ri"), Text("CAPM: ki = rf + bi (E(Rm) - rf)"),
        Text("Portfolio beta: bp = sum of wi bi")}},
      {block::kDetachablePage,
       true,
       {Heading("Detach this page"),
        Text("Tear this page off along the left edge; you may use it as scratch paper."),
        Text("Nothing written on this page is graded. Return it with the booklet."), Text(""),
        Bold("Before you leave, check that your answer sheet shows:"),
        Text("- your name and student number,"), Text("- the version number printed on the cover,"),
        Text("- one answer for every question.")}},
  };
}

}  // namespace

void BuildHeaderTemplate(const std::string& path) {
  word::Application app;
  word::Document doc = app.Documents().Add();
  // Setting the Normal style to Arial 11 gives every paragraph its base font. Each paragraph's
  // bold and size are applied afterwards, range by range.
  doc.Styles().Item(word::builtin_style::kNormal).Font().Name("Arial").Size(11);
  // The text first, then each paragraph's format, then the bookmarks, so that no position taken
  // earlier moves.
  struct Placed {
    // These are character offsets into body, not into the document. They become document positions
    // only after body is inserted at 0.
    long start, end;
    const Line* line;
  };
  std::string body;
  std::vector<Placed> placed;
  std::vector<std::pair<std::string, std::pair<long, long>>> marks;
  const std::vector<Block> blocks = Blocks();
  for (const Block& block : blocks) {
    // The block's start is taken before the '\f', so the bookmark begins with the page break.
    const long block_start = static_cast<long>(body.size());
    if (block.new_page) body += '\f';
    for (const Line& line : block.lines) {
      const long start = static_cast<long>(body.size());
      // '\r' is Word's paragraph mark, so each paragraph spans its text plus one character. "FINAL
      // ASSESSMENT BOOKLET" (24 characters) gets {0, 25}, and the empty line after it gets {25,
      // 26}.
      body += line.text + '\r';
      // The pointer refers into the const blocks vector, which lives until the end of the function
      // and is not changed, so it stays valid through the formatting loop.
      placed.push_back({start, static_cast<long>(body.size()), &line});
    }
    marks.push_back({block.bookmark, {block_start, static_cast<long>(body.size())}});
  }
  // A single insertion at position 0 of the new document puts body's characters at the offsets
  // recorded above.
  doc.Range(0, 0).InsertAfter(body);
  for (const Placed& p : placed) {
    // Changing bold and size does not change the text's length, so the offsets still to be used
    // stay correct.
    doc.Range(p.start, p.end).Font().Bold(p.line->bold).Size(p.line->size);
  }
  for (const auto& [name, span] : marks) {
    // Bookmarks are added only after all the text is in place, so none of their spans shifts
    // afterwards.
    doc.Bookmarks().Add(name, doc.Range(span.first, span.second));
  }
  doc.SaveAs(path);
  // The document has just been saved, so closing without saving avoids a second save and any
  // prompt.
  doc.Close(word::SaveOptions::kDoNotSaveChanges);
}

}  // namespace tools
