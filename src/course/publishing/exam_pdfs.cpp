#include "course/publishing/exam_pdfs.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <system_error>

#include "course/exams/scan_import/scan_records.h"
#include "course/exams/stacks/stack_printing.h"
#include "course/exams/stacks/stack_tables.h"
#include "office/word/object_model/tables.h"
#include "office/word/object_model/word.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "ui/host.h"

namespace course {

namespace word = office::word;

namespace {

constexpr const char* kCrLf = "\r\n";
constexpr const char* kKeyHeading = "ANSWER KEY";
// What a version-1 document's name ends in after the stack prefix.
constexpr std::size_t kVersionOneEnding = std::char_traits<char>::length("_Ver1.doc");

// The public copy's suffix: the stack suffix with its letter doubled.
std::string PublicSuffix(int stack) {
  const std::string suffix = StackSuffix(stack);
  return suffix + suffix.back();
}

class ExamPdfs {
 public:
  ExamPdfs(CourseContext& cx, const std::vector<std::string>& fields) : cx_(cx), fields_(fields) {}

  void Run() {
    const std::string& name = fields_.at(0);
    prefix_ = name.substr(0, name.size() > kVersionOneEnding ? name.size() - kVersionOneEnding : 0);
    const std::optional<int> count =
        fields_.size() > 3 ? PublicKeyQuestionCount(fields_[3]) : std::nullopt;
    if (!count) {
      Tell("The exam key record of " + name +
               " gives no number of questions at the start of its exam parameters, so the public "
               "part of the answer key cannot be found. Make the exam stacks again.",
           "No question count!");
      return;
    }
    count_ = *count;
    word::Application* app = RunningWord();
    if (!app) {
      Tell("Word could not be started, so no PDF was made.", "No Word!");
      return;
    }
    try {
      Publish(*app);
    } catch (const office::Error& e) {
      Fail(e.Description());
    } catch (const std::exception& e) {
      Fail(e.what());
    }
  }

 private:
  // The program's Word, started as at start-up when none runs; null when none can be had.
  word::Application* RunningWord() {
    if (!cx_.word_global) return nullptr;
    if (!cx_.word_global() && cx_.start_word) {
      office::ResumeNext next;
      next([&] { cx_.start_word(); });
    }
    return cx_.word_global();
  }

  std::string Path(const std::string& suffix) const {
    return platform::JoinPath(cx_.sUserDocDir, prefix_ + suffix + ".doc");
  }

  void Publish(word::Application& app) {
    for (int i = 0; i < kStacks; ++i) {
      const std::string stack = Path(StackSuffix(i));
      if (!std::filesystem::exists(stack)) {
        Tell(MissingFileText(stack), "Wrong filename!");
        return;
      }
      doing_ = "opening " + stack;
      open_ = app.Documents().Open(stack);
      doing_ = "showing the answer key of " + stack;
      const std::optional<long> heading = FindKeyHeading(app);
      if (!heading) {
        Stop("There is no ANSWER KEY in the stack" + std::string(kCrLf) + stack + kCrLf + kCrLf +
                 "Nothing was printed. Make the exam stacks again.",
             "No answer key!");
        return;
      }
      const long answers = KeyAnswerCount(*heading);
      if (answers != count_) {
        Stop("The exam key record of " + fields_.at(0) + " gives " + std::to_string(count_) +
                 " questions, but the answer key of the stack" + kCrLf + stack + kCrLf + "has " +
                 std::to_string(answers) + "." + kCrLf + kCrLf +
                 "Nothing was printed. Make the exam stacks again.",
             "Wrong question count!");
        return;
      }
      ShowPublicKey(app, *heading);
      const std::string copy = Path(PublicSuffix(i));
      doing_ = "saving " + copy;
      open_->SaveAs(copy);
      copies_.push_back(copy);
      if (i < kStacks - 1) {
        open_->Close();
        open_.reset();
      }
    }
    doing_ = "preparing the PDF printer";
    const std::optional<std::string> missing =
        PrintToPdf(app, *open_, copies_,
                   [this](const std::string& path) { doing_ = "printing " + path + " to PDF"; });
    CloseUnsaved();
    if (missing) {
      Tell(MissingFileText(*missing), "Wrong filename!");
      return;
    }
    TellPdfsUnderWay(cx_.host);
  }

  // Selects the key heading's words of the active document and returns the number of the
  // paragraph that holds them; none when the document has no key heading.
  std::optional<long> FindKeyHeading(word::Application& app) {
    app.ActiveWindow().View().ShowHiddenText(true);
    word::Selection sel = app.Selection();
    sel.HomeKey(word::Unit::kStory);
    word::Find find = sel.Find();
    find.ClearFormatting();
    word::FindExecuteArgs args;
    args.find_text = kKeyHeading;
    args.forward = true;
    if (!find.Execute(args)) return std::nullopt;
    return ParagraphHolding(open_->Paragraphs(), sel.Start());
  }

  // The answer lines of the key: the cells of the one-row table that follows the heading and its
  // Versions line; none when no table stands there.
  long KeyAnswerCount(long heading) const {
    const word::Paragraphs paragraphs = open_->Paragraphs();
    if (heading + 2 > paragraphs.Count()) return 0;
    const long first_cell = paragraphs.Item(heading + 2).Range().Start();
    const auto [start, end] = word::TableAround(open_->Data()->model.story, first_cell);
    if (start < 0) return 0;
    return word::Cells(open_->Data(), start, end).Count();
  }

  // Unhides the key heading's words, selected by FindKeyHeading, and the block below it that is
  // meant for the public.
  void ShowPublicKey(word::Application& app, long heading) {
    word::Selection sel = app.Selection();
    sel.Font().Hidden(false);
    sel.Collapse(word::CollapseDirection::kStart);
    // The block counts paragraphs as the document lists them, the mark that ends the key's
    // one-row table included: moving down passes over that mark, which would start the block one
    // line late and leave the first answer hidden.
    const word::Paragraphs paragraphs = open_->Paragraphs();
    const long first = std::min(heading + count_ + 4, paragraphs.Count());
    const long last = std::min(first + count_ + 1, paragraphs.Count());
    sel.SetRange(paragraphs.Item(first).Range().Start(), paragraphs.Item(last).Range().End());
    sel.Font().Hidden(false);
  }

  // The 1-based number of the paragraph that holds a position.
  static long ParagraphHolding(const word::Paragraphs& paragraphs, long position) {
    for (long p = 1; p <= paragraphs.Count(); ++p) {
      if (paragraphs.Item(p).Range().End() > position) return p;
    }
    return paragraphs.Count();
  }

  void CloseUnsaved() {
    if (!open_) return;
    office::ResumeNext next;
    next([&] { open_->Close(word::SaveOptions::kDoNotSaveChanges); });
    open_.reset();
  }

  // Removes the public copies this run has saved, which are not to go public without the rest.
  void RemoveCopies() {
    for (const std::string& copy : copies_) {
      std::error_code ignored;
      std::filesystem::remove(copy, ignored);
    }
    copies_.clear();
  }

  // Ends a run that found a stack it cannot publish: nothing of it stays open or on disk.
  void Stop(const std::string& prompt, const std::string& title) {
    CloseUnsaved();
    RemoveCopies();
    Tell(prompt, title);
  }

  void Fail(const std::string& description) {
    CloseUnsaved();
    RemoveCopies();
    Tell("The exam PDFs could not be made. What failed: " + doing_ + "." + kCrLf + kCrLf +
             description,
         "", ui::vbCritical);
  }

  void Tell(const std::string& prompt, const std::string& title, int icon = 0) {
    ui::MsgBox(cx_.host, prompt, ui::vbOKOnly | icon, title);
  }

  CourseContext& cx_;
  const std::vector<std::string>& fields_;
  std::string prefix_;
  int count_ = 0;
  std::string doing_;
  std::optional<word::Document> open_;
  std::vector<std::string> copies_;  // the public copies saved so far
};

}  // namespace

std::optional<int> PublicKeyQuestionCount(std::string_view parameters) {
  const std::optional<double> number = NumberOf(parameters.substr(0, 2));
  if (!number) return std::nullopt;
  return static_cast<int>(std::trunc(*number));
}

void PublishExamPdfs(CourseContext& cx, const std::vector<std::string>& key_fields) {
  ExamPdfs(cx, key_fields).Run();
}

}  // namespace course
