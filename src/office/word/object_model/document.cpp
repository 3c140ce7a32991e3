/*
 * Implements the Document handle over shared DocumentData, and most members first check that the
 * document is still open. Save and SaveAs write through WriteDocument inside CallOnFile, with
 * kSaveFailures numbering foreign failures, and then record the model's version as saved. Close
 * may save first, after asking the prompts, then marks the data closed and has its application
 * forget it. The accessors return new handles that share the same data pointer.
 */
#include "office/word/object_model/document.h"

#include <filesystem>
#include <optional>

#include "office/word/files/file_format.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/bookmarks.h"
#include "office/word/object_model/document_saving.h"
#include "office/word/object_model/fields.h"
#include "office/word/object_model/page_setup.h"
#include "office/word/object_model/paragraphs.h"
#include "office/word/object_model/range.h"
#include "office/word/object_model/style_objects.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace office::word {
namespace fs = std::filesystem;

void DocumentData::CheckOpen() const {
  if (closed) throw Error(err::kObjectDeleted, "Object has been deleted.");
}

std::string Document::Name() const {
  d_->CheckOpen();
  return d_->name;
}

std::string Document::FullName() const {
  d_->CheckOpen();
  return d_->full_name;
}

std::string Document::Path() const {
  d_->CheckOpen();
  return d_->path;
}

void Document::Activate() {
  d_->CheckOpen();
  if (d_->app) d_->app->Activate(d_);
}

void Document::Save() {
  SaveInPlace(false);
}

void Document::SaveInPlace(bool closing) {
  d_->CheckOpen();
  // An empty path means the document was never saved: the prompts supply a path and SaveAs writes
  // it in the default format.
  if (d_->path.empty()) {
    std::optional<std::string> path;
    if (d_->app && d_->app->prompts) path = d_->app->prompts->AskSavePath(d_->name);
    if (!path) throw Error(err::kCommandFailed, "Command failed");
    SaveAs(*path);
    return;
  }
  // Writes to full_name in the format of the last SaveAs. The version is marked saved only after
  // the write returns, so a failed write leaves Saved() as it was.
  CallOnFile("save the file " + d_->full_name, kSaveFailures,
             [&] { WriteDocument(*d_, d_->full_name, d_->save_format, closing); });
  d_->MarkSaved();
}

void Document::SaveAs(const std::string& path, std::optional<int> format) {
  d_->CheckOpen();
  // The format is checked before any file is touched; with no format, kDocument is checked, and it
  // is in the table.
  if (!WritesFormat(format.value_or(save_format::kDocument))) {
    throw Error(office::err::kInvalidCall,
                "The file format " + std::to_string(*format) + " is not one this program writes.");
  }
  CallOnFile("save the file " + path, kSaveFailures, [&] {
    const std::string full = platform::AbsolutePath(path);
    if (d_->app) {
      for (const DocumentPtr& other : d_->app->documents) {
        // The target is made absolute before it is compared with each other document that has a
        // path.
        if (other != d_ && !other->path.empty() && platform::SameFile(other->full_name, full)) {
          throw Error(err::kCommandFailed,
                      "Word cannot give a document the same name as an open document. Type a "
                      "different name for the document you want to save. (" +
                          full + ")");
        }
      }
    }
    WriteDocument(*d_, full, format.value_or(save_format::kDocument));
    // The names change only after WriteDocument returns, so a failed write keeps the old name,
    // path and save format.
    d_->full_name = full;
    d_->name = fs::path(full).filename().string();
    d_->path = fs::path(full).parent_path().string();
  });
  // Later Save calls write in this format.
  d_->save_format = format.value_or(save_format::kDocument);
  d_->MarkSaved();
}

void Document::Close(std::optional<SaveOptions> save_changes) {
  d_->CheckOpen();
  CallOnFile("close the document " + d_->full_name, kSaveFailures, [&] {
    // The default rule is to prompt. With kDoNotSaveChanges, save stays false and the changes are
    // dropped.
    const SaveOptions rule = save_changes.value_or(SaveOptions::kPromptToSaveChanges);
    if (!d_->Saved()) {
      bool save = rule == SaveOptions::kSaveChanges;
      if (rule == SaveOptions::kPromptToSaveChanges) {
        if (!d_->app || !d_->app->prompts) throw Error(err::kCommandFailed, "Command failed");
        const SaveAnswer answer = d_->app->prompts->AskSaveChanges(d_->name);
        // Cancel, or having no prompts, throws before closed is set, so the document stays open.
        if (answer == SaveAnswer::kCancel) throw Error(err::kCommandFailed, "Command failed");
        save = answer == SaveAnswer::kYes;
      }
      if (save) SaveInPlace(true);
    }
    // Reached when the document is unchanged, has been saved or has its changes dropped; after
    // this, each CheckOpen throws err::kObjectDeleted.
    d_->closed = true;
    if (d_->app) d_->app->Forget(d_);
  });
}

bool Document::PrintPostScriptOverText() const {
  d_->CheckOpen();
  return d_->print_postscript_over_text;
}

void Document::PrintPostScriptOverText(bool on) {
  d_->CheckOpen();
  d_->print_postscript_over_text = on;
}

bool Document::PrintFormsData() const {
  d_->CheckOpen();
  return d_->print_forms_data;
}

void Document::PrintFormsData(bool on) {
  d_->CheckOpen();
  d_->print_forms_data = on;
}

bool Document::Saved() const {
  d_->CheckOpen();
  return d_->Saved();
}

const std::vector<std::string>& Document::LastSaveOmissions() const {
  d_->CheckOpen();
  return d_->save_omissions;
}

void Document::Saved(bool saved) {
  d_->CheckOpen();
  if (saved) {
    d_->MarkSaved();
  } else {
    // With saved_version at 0, Saved() is false until MarkSaved, unless the model's own version is
    // 0.
    d_->saved_version = 0;
  }
}

// Covers the whole story, from position 0 to its Length.
Range Document::Range() const {
  d_->CheckOpen();
  return office::word::Range(d_, 0, d_->model.story.Length());
}

Range Document::Content() const {
  return Range();
}

// Passes the positions on as given, without a CheckOpen here.
Range Document::Range(long start, long end) const {
  return office::word::Range(d_, start, end);
}

Paragraphs Document::Paragraphs() const {
  d_->CheckOpen();
  return office::word::Paragraphs(d_, nullptr);
}

Bookmarks Document::Bookmarks() const {
  d_->CheckOpen();
  return office::word::Bookmarks(d_);
}

Fields Document::Fields() const {
  d_->CheckOpen();
  return office::word::Fields(d_, nullptr);
}

PageSetup Document::PageSetup() const {
  d_->CheckOpen();
  return office::word::PageSetup(d_);
}

Styles Document::Styles() const {
  d_->CheckOpen();
  return office::word::Styles(d_);
}

Window Document::ActiveWindow() const {
  d_->CheckOpen();
  return Window(d_);
}

}  // namespace office::word
