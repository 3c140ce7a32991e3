#include "office/word/object_model/document.h"

#include <filesystem>
#include <new>
#include <optional>

#include "office/word/files/docx_read_back.h"
#include "office/word/files/docx_writer.h"
#include "office/word/files/file_format.h"
#include "office/word/files/html_writer.h"
#include "office/word/files/rtf_writer.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/bookmarks.h"
#include "office/word/object_model/fields.h"
#include "office/word/object_model/page_setup.h"
#include "office/word/object_model/paragraphs.h"
#include "office/word/object_model/range.h"
#include "office/word/object_model/style_objects.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace office::word {
namespace fs = std::filesystem;
namespace {

// A file format's writer: the file's bytes from the model and the file's name less its extension.
using Writer = std::string (*)(const DocumentModel&, const std::string& stem);

std::string Docx(const DocumentModel& model, const std::string&) {
  return WriteDocx(model);
}
std::string Rtf(const DocumentModel& model, const std::string&) {
  return WriteRtf(model);
}
// A web page is titled with the document's name, as the browser shows it.
std::string Html(const DocumentModel& model, const std::string& stem) {
  return WriteHtml(model, stem);
}

struct SaveFormatEntry {
  int number;
  Writer write;
};

// The formats SaveAs writes, by WdSaveFormat number.
constexpr SaveFormatEntry kSaveFormats[] = {
    {save_format::kDocument, &Docx},
    {save_format::kRtf, &Rtf},
    {save_format::kHtml, &Html},
    {save_format::kXmlDocument, &Docx},
    {save_format::kDocumentDefault, &Docx},
};

Writer FindWriter(int format) {
  for (const auto& e : kSaveFormats) {
    if (e.number == format) return e.write;
  }
  return nullptr;
}

// Writes the model to the file at full; a .docx save also leaves with the application the model
// that opening the file again reads, when the model can vouch for it. A document that closes
// hands its own model over instead of a copy, and is left with an empty story.
void WriteDocument(DocumentData& doc, const std::string& full, Writer writer,
                   bool closing = false) {
  const platform::Durability durability = !doc.app || doc.app->options.SyncSaves()
                                              ? platform::Durability::kSynced
                                              : platform::Durability::kUnsynced;
  if (writer != &Docx) {
    WriteFileAtomically(full, writer(doc.model, fs::path(full).stem().string()), durability);
    return;
  }
  ZipParts parts = WriteDocxParts(doc.model);
  const std::string bytes = office::WriteZip(parts, err::kFileCorrupt);
  WriteFileAtomically(full, bytes, durability);
  if (!doc.app) return;
  // The file is saved: the kept model only spares the next open a read, so running out of memory
  // keeping it must not report the save as failed (nor leave a closing document open and empty).
  try {
    std::optional<DocumentModel> back =
        closing ? ModelAsReadBack(std::move(doc.model), std::move(parts))
                : ModelAsReadBack(doc.model, std::move(parts));
    if (back) {
      doc.app->KnowFile(full, bytes, std::move(*back));
    } else {
      doc.app->known_files.erase(full);
    }
  } catch (const std::bad_alloc&) {
    doc.app->known_files.erase(full);
  }
  if (closing) doc.model.story = Story();
}

// How a save numbers a failure that is not an office::Error of its own.
constexpr ForeignFailureNumbers kSaveFailures{err::kOutOfMemory, err::kFolderNotWritable};

}  // namespace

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
  if (d_->path.empty()) {
    std::optional<std::string> path;
    if (d_->app && d_->app->prompts) path = d_->app->prompts->AskSavePath(d_->name);
    if (!path) throw Error(err::kCommandFailed, "Command failed");
    SaveAs(*path);
    return;
  }
  CallOnFile("save the file " + d_->full_name, kSaveFailures, [&] {
    const Writer writer = FindWriter(d_->save_format);
    WriteDocument(*d_, d_->full_name, writer ? writer : &Docx, closing);
  });
  d_->MarkSaved();
}

void Document::SaveAs(const std::string& path, std::optional<int> format) {
  d_->CheckOpen();
  const Writer writer = FindWriter(format.value_or(save_format::kDocument));
  if (!writer) {
    throw Error(office::err::kInvalidCall,
                "The file format " + std::to_string(*format) + " is not one this program writes.");
  }
  CallOnFile("save the file " + path, kSaveFailures, [&] {
    const std::string full = platform::AbsolutePath(path);
    if (d_->app) {
      for (const DocumentPtr& other : d_->app->documents) {
        if (other != d_ && !other->path.empty() && platform::SameFile(other->full_name, full)) {
          throw Error(err::kCommandFailed,
                      "Word cannot give a document the same name as an open document. Type a "
                      "different name for the document you want to save. (" +
                          full + ")");
        }
      }
    }
    WriteDocument(*d_, full, writer);
    d_->full_name = full;
    d_->name = fs::path(full).filename().string();
    d_->path = fs::path(full).parent_path().string();
  });
  d_->save_format = format.value_or(save_format::kDocument);
  d_->MarkSaved();
}

void Document::Close(std::optional<SaveOptions> save_changes) {
  d_->CheckOpen();
  CallOnFile("close the document " + d_->full_name, kSaveFailures, [&] {
    const SaveOptions rule = save_changes.value_or(SaveOptions::kPromptToSaveChanges);
    if (!d_->Saved()) {
      bool save = rule == SaveOptions::kSaveChanges;
      if (rule == SaveOptions::kPromptToSaveChanges) {
        if (!d_->app || !d_->app->prompts) throw Error(err::kCommandFailed, "Command failed");
        const SaveAnswer answer = d_->app->prompts->AskSaveChanges(d_->name);
        if (answer == SaveAnswer::kCancel) throw Error(err::kCommandFailed, "Command failed");
        save = answer == SaveAnswer::kYes;
      }
      if (save) SaveInPlace(true);
    }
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

void Document::Saved(bool saved) {
  d_->CheckOpen();
  if (saved) {
    d_->MarkSaved();
  } else {
    d_->saved_version = 0;
  }
}

Range Document::Range() const {
  d_->CheckOpen();
  return office::word::Range(d_, 0, d_->model.story.Length());
}

Range Document::Content() const {
  return Range();
}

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
