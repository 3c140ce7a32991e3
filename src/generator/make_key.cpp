// The answer key: the letter after each question's "{ANSWER:" marker, the count of each letter A
// to E and the longest run of equal answers, written as a hidden block at the end of the document
// in place of a key written earlier.
#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "generator/answer_key.h"
#include "generator/document_names.h"
#include "generator/key_questions.h"
#include "generator/question_request.h"
#include "office/word/model/story.h"
#include "office/word/object_model/word.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace generator {

namespace word = office::word;

namespace {

// A search forward from the selection that stops at the end of the document. Find settings
// persist per window, and the question-set maker leaves wrapping on.
word::FindExecuteArgs Forward(const std::string& text) {
  word::FindExecuteArgs args;
  args.find_text = text;
  args.forward = true;
  // Stopping at the end makes Execute return false once no later match is left, so the search
  // loops in FindAnswerKey and MakeKey end instead of wrapping back to the top.
  args.wrap = word::FindWrap::kStop;
  return args;
}

}  // namespace

// Searches from the top for the answer-key title and accepts only a match that begins a paragraph
// and is hidden. On success the selection covers that title; on failure the selection is put back
// at the top of the story.
bool FindAnswerKey(word::Document& doc) {
  word::Selection sel = doc.ActiveWindow().Selection();
  sel.HomeKey(word::Unit::kStory);
  sel.Find().ClearFormatting();
  const word::FindExecuteArgs args = Forward(kAnswerKeyTitle);
  while (sel.Find().Execute(args)) {
    const long start = sel.Start();
    // Position 0 counts as following a paragraph mark, so a title at the very start of the story
    // is taken to begin a paragraph.
    const char32_t before =
        start == 0 ? word::ch::kParagraph : doc.Data()->model.story.At(start - 1);
    const bool begins_paragraph = before == word::ch::kParagraph || before == word::ch::kPageBreak;
    // value_or(false): when Hidden gives no value, the match counts as not hidden and is skipped.
    if (begins_paragraph && sel.Font().Hidden().value_or(false)) return true;
    // Collapsing past the rejected match makes the next Execute look further on rather than find
    // the same text again.
    sel.Collapse(word::CollapseDirection::kEnd);
  }
  sel.HomeKey(word::Unit::kStory);
  return false;
}

namespace {

// A document giving more key lines than this gets no key at all, as the check after the questions
// are built shows.
constexpr int kMostAnswers = 100;
constexpr const char* kLetters = "ABCDE";

// What the markers of a document give: the answers in order, the count of each letter and the
// longest run of equal answers (ties keep the earlier run).
struct Tally {
  // Every line's answer in key order, with "" for a question that holds no marker, so line numbers
  // stay aligned with the questions.
  std::vector<std::string> answers;
  std::array<int, 5> counts{};
  // run is the length of the run of equal answers ending at the last Add. longest starts at 1, so
  // a run of one never sets longest_answer, and when no two neighbours are equal that answer stays
  // "".
  int run = 1, longest = 1;
  std::string longest_answer;

  void Add(const std::string& answer) {
    answers.push_back(answer);
    for (int l = 0; l < 5; ++l) {
      // Only an answer that is exactly one of the five capitals counts, so "b" or "AB" adds to no
      // count.
      if (answer == std::string(1, kLetters[l])) ++counts[static_cast<std::size_t>(l)];
    }
    const std::size_t k = answers.size();
    // Example A, A, B, B, B, C: the second A makes run 2; B closes it (longest 2, "A"); two more B
    // make run 3; C closes it (longest 3, "B"); Finish then weighs C's run of 1 and changes
    // nothing.
    if (k < 2) return;
    if (answers[k - 1] == answers[k - 2]) {
      ++run;
      return;
    }
    EndRun(answers[k - 2]);
    run = 1;
  }
  // Call once after the last Add, because the final run is only weighed here.
  void Finish() {
    if (!answers.empty()) EndRun(answers.back());
  }
  void EndRun(const std::string& answer) {
    if (run > longest) {
      longest = run;
      longest_answer = answer;
    }
  }
};

std::string WithoutBlanks(std::string text) {
  // Only spaces are removed; other characters in the selected text stay in the answer.
  std::erase(text, ' ');
  return text;
}

}  // namespace

// In WebCT mode the document must already be open under its name and is left open and unsaved;
// otherwise it is opened from NewFilePath/NewFileName, then saved and closed. Word calls run
// inside resume, and where a later step needs a value, the code checks that the value was actually
// set before going on.
void MakeKey(RequestContext& context, QuestionRequest& oQRequest) {
  const std::string name = oQRequest.NewFileName();
  const std::string path = platform::JoinPath(oQRequest.NewFilePath(), name);
  const bool web_ct = context.bWebCTMode;
  WordInstance app(context);
  office::ResumeNext resume;

  std::optional<word::Document> opened;
  std::optional<word::Document> doc;
  if (!web_ct) {
    resume([&] { opened = app->Documents().Open(path); });
    if (!opened) return;
  }
  resume([&] {
    word::Document named = web_ct ? app->Documents().Item(name) : *opened;
    named.Activate();
    doc = named;
  });
  if (!doc) return;
  word::Selection sel = doc->ActiveWindow().Selection();
  // Hidden text is shown before the searches, one of which looks for a hidden key title.
  resume([&] { doc->ActiveWindow().View().ShowHiddenText(true); });
  resume([&] { sel.HomeKey(word::Unit::kStory); });

  std::vector<AnswerMarker> markers;
  resume([&] { sel.Find().ClearFormatting(); });
  const word::FindExecuteArgs marker = Forward("{ANSWER:");
  for (;;) {
    bool found = false;
    resume([&] { found = sel.Find().Execute(marker); });
    if (!found) break;
    AnswerMarker m;
    // m.at is the position KeyedQuestions compares with bookmark starts and ends, so it must be
    // read before the selection moves.
    resume([&] { m.at = sel.Start(); });
    resume([&] { sel.Collapse(word::CollapseDirection::kEnd); });
    // The answer is what the two Word units right of the marker hold, with spaces removed.
    resume([&] { sel.MoveRight(word::Unit::kWord, 2, word::Movement::kExtend); });
    resume([&] { m.answer = WithoutBlanks(sel.Text()); });
    markers.push_back(std::move(m));
    // Collapsing past the taken answer makes the next search start after it.
    resume([&] { sel.Collapse(word::CollapseDirection::kEnd); });
  }
  // A question set's file holds the alternates of one question, each with its marker, under one
  // bookmark at most: there every marker is an alternate's answer.
  std::vector<KeyedQuestion> questions;
  if (web_ct) {
    // Here bookmarks are ignored: each marker becomes its own line, in the order found.
    for (const AnswerMarker& m : markers) questions.push_back({"", m.answer});
  } else {
    questions = KeyedQuestions(doc->Data()->model.story, markers);
  }
  // With too many lines, the clipboard is cleared and the document is closed unsaved, in WebCT
  // mode as well, before the warning.
  if (questions.size() > static_cast<std::size_t>(kMostAnswers)) {
    resume([&] { app->Clipboard().Clear(); });
    resume([&] { doc->Close(word::SaveOptions::kDoNotSaveChanges); });
    ui::MsgBox(context.host,
               "The document " + name + " holds more than " + std::to_string(kMostAnswers) +
                   " answers; no answer key was written.",
               ui::vbOKOnly | ui::vbExclamation);
    return;
  }
  Tally tally;
  std::string unmarked;
  for (std::size_t k = 0; k < questions.size(); ++k) {
    const std::string number = std::to_string(k + 1);
    const std::optional<std::string>& answer = questions[k].answer;
    // A question without a marker is listed by its bookmark and still gets an empty line; an empty
    // answer found after a marker is reported but also kept.
    if (!answer) {
      unmarked += "\r\n  " + number + ". " + questions[k].code;
    } else if (answer->empty()) {
      ui::MsgBox(context.host, "Answer is empty for #" + number);
    }
    tally.Add(answer.value_or(""));
  }
  tally.Finish();
  if (!unmarked.empty()) {
    ui::MsgBox(context.host,
               "In " + name +
                   " these questions hold no answer line (\"{ANSWER:\"), so their "
                   "lines of the answer key are left empty:" +
                   unmarked,
               ui::vbOKOnly | ui::vbExclamation, "Questions without an answer");
  }

  bool earlier_key = false;
  resume([&] {
    // When an earlier key is found, everything from its title to the end of the story is selected
    // and replaced by a paragraph mark. A page break before that title stays, which is why none is
    // inserted below when an earlier key exists.
    earlier_key = FindAnswerKey(*doc);
    if (!earlier_key) return;
    sel.EndKey(word::Unit::kStory, word::Movement::kExtend);
    sel.TypeParagraph();
  });
  resume([&] { sel.EndKey(word::Unit::kStory); });

  auto type_line = [&](const std::string& text) {
    resume([&] { sel.TypeText(text); });
    resume([&] { sel.TypeParagraph(); });
  };
  if (!web_ct) {
    resume([&] { sel.Font().Size(14).Name("Arial").Bold(true).Hidden(true); });
    if (!earlier_key) resume([&] { sel.InsertBreak(word::BreakType::kPageBreak); });
    // The title is followed by the document's stem in quotes.
    type_line(kAnswerKeyTitle + std::string("\"") + DocumentStem(name) + "\"");
    resume([&] { sel.Font().Bold(false); });
    resume([&] { sel.TypeParagraph(); });
  } else {
    resume([&] { sel.Font().Hidden(false); });
    type_line("ANSWERS:");
  }
  for (std::size_t k = 0; k < tally.answers.size(); ++k) {
    // Each answer line is hidden. In WebCT mode the "ANSWERS:" heading above it was typed visible.
    resume([&] { sel.Font().Hidden(true); });
    type_line(std::to_string(k + 1) + ".  " + tally.answers[k]);
  }
  resume([&] { sel.TypeParagraph(); });
  resume([&] { sel.Font().Size(10); });
  resume([&] { sel.Font().Hidden(true); });
  std::string count_line;
  for (int l = 0; l < 5; ++l) {
    // Counts 3, 0, 2, 1, 4 give "3 answers@A   0@B   2@C   1@D   4@E   ".
    count_line += std::to_string(tally.counts[static_cast<std::size_t>(l)]) +
                  (l == 0 ? " answers@" : "@") + kLetters[l] + "   ";
  }
  type_line(count_line);
  // Example: "3 answers in a row @B is the longest run".
  type_line(std::to_string(tally.longest) + " answers in a row @" + tally.longest_answer +
            " is the longest run");
  // Hidden is turned off so that nothing typed later is hidden by mistake.
  resume([&] { sel.Font().Hidden(false); });
  if (!web_ct) resume([&] { doc->Close(word::SaveOptions::kSaveChanges); });
}

}  // namespace generator
