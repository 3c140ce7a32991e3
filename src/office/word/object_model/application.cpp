/*
 * Implements the application object with its documents collection, windows and views, all of which
 * reach the shared ApplicationState through a document or a pointer. Opening reads a file's bytes
 * once. When a model remembered for that full path has the same size and hash, the model is copied
 * instead of parsed. Remembered models are evicted least recently used first, under a count and a
 * memory bound. Closing with saves writes the changed .docx files side by side and then closes the
 * documents in list order.
 */
#include "office/word/object_model/application.h"

#include <algorithm>
#include <exception>
#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

#include "office/word/object_model/document_saving.h"
#include "office/word/object_model/range.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/paths.h"
#include "platform/side_by_side.h"

namespace office::word {
namespace fs = std::filesystem;

void UpdateAutomaticLinks(DocumentData& doc);  // fields.cpp

namespace {

// How many files' models an application keeps for opening them again, and about how much memory
// they may take together: enough for the master and the question files of a question set.
constexpr std::size_t kKnownFilesKept = 64;
// 256 MiB, compared against the estimates of ModelCost.
constexpr std::size_t kKnownFilesCost = std::size_t{256} << 20;

std::size_t Digest(std::string_view bytes) {
  return std::hash<std::string_view>{}(bytes);
}

// About what a model takes in memory: its characters with their ids, and the parts kept.
std::size_t ModelCost(const DocumentModel& model) {
  // A rough figure: 1,000 characters with one 50,000-byte part named by 17 characters cost 16,000
  // + 50,017 = 66,017.
  std::size_t cost = static_cast<std::size_t>(model.story.Length()) * 16;
  for (const auto& [name, bytes] : model.package.parts) cost += name.size() + bytes.size();
  return cost;
}

// The model of the file, copied from the one read or saved before when the file still holds the
// bytes it had then (same bytes: size and time alone miss a same-sized edit within a coarse
// file-system clock), else made from the bytes now read: the file is read once either way.
DocumentModel OpenedModel(ApplicationState& app, const std::string& path, const std::string& full) {
  const std::string bytes = ReadDocumentFile(path);
  // A hit is returned by value, so the document gets its own copy and the remembered model stays
  // untouched.
  if (const DocumentModel* known = app.KnownModel(full, bytes)) return *known;
  DocumentModel model = LoadDocumentBytes(path, bytes, app.conversion);
  // The model is passed by value, so the remembered one is a copy and the loaded one is still
  // returned.
  app.KnowFile(full, bytes, model);
  return model;
}

DocumentPtr NewDocument(ApplicationState* app) {
  auto doc = std::make_shared<DocumentData>();
  doc->app = app;
  doc->selection = doc->model.story.Track(0, 0);
  return doc;
}

bool SameName(const std::string& a, const std::string& b) {
  return platform::AsciiLower(a) == platform::AsciiLower(b);
}

}  // namespace

const DocumentModel* ApplicationState::KnownModel(const std::string& full, std::string_view bytes) {
  const auto it = known_files.find(full);
  if (it == known_files.end() || it->second.size != bytes.size() ||
      it->second.digest != Digest(bytes)) {
    return nullptr;
  }
  // A hit refreshes the entry's use so that eviction passes it over; the pointer stays valid until
  // that entry is erased.
  it->second.last_use = ++known_files_clock;
  return &it->second.model;
}

void ApplicationState::KnowFile(const std::string& full, std::string_view bytes,
                                DocumentModel model) {
  // Dropping the old entry first keeps its cost out of the total. A model above the whole bound is
  // then not kept at all, so the file has no entry.
  known_files.erase(full);
  const std::size_t cost = ModelCost(model);
  if (cost > kKnownFilesCost) return;
  std::size_t total = cost;
  for (const auto& [name, known] : known_files) total += known.cost;
  // Evicts until there is room for one more entry under the count of 64 and the total, new model
  // included, fits the bound.
  while (!known_files.empty() &&
         (known_files.size() >= kKnownFilesKept || total > kKnownFilesCost)) {
    const auto oldest = std::min_element(
        known_files.begin(), known_files.end(),
        [](const auto& a, const auto& b) { return a.second.last_use < b.second.last_use; });
    total -= oldest->second.cost;
    known_files.erase(oldest);
  }
  known_files[full] = {bytes.size(), Digest(bytes), std::move(model), cost, ++known_files_clock};
}

void ApplicationState::Forget(const DocumentPtr& doc) {
  std::erase(documents, doc);
  // Another document becomes active only when the closed one was active; it is the one added or
  // opened last.
  if (active == doc) active = documents.empty() ? nullptr : documents.back();
}

bool View::ShowFieldCodes() const {
  // Every view access first checks that the document is still open.
  doc_->CheckOpen();
  return doc_->show_field_codes;
}
View& View::ShowFieldCodes(bool on) {
  doc_->CheckOpen();
  doc_->show_field_codes = on;
  return *this;
}
bool View::ShowHiddenText() const {
  doc_->CheckOpen();
  return doc_->show_hidden_text;
}
View& View::ShowHiddenText(bool on) {
  doc_->CheckOpen();
  doc_->show_hidden_text = on;
  return *this;
}

bool View::ShowAll() const {
  doc_->CheckOpen();
  return doc_->show_all;
}
View& View::ShowAll(bool on) {
  doc_->CheckOpen();
  doc_->show_all = on;
  return *this;
}

void Window::Activate() {
  doc_->CheckOpen();
  // After the application is destroyed, a document has no app, and activating it changes nothing.
  if (doc_->app) doc_->app->Activate(doc_);
}

Document Documents::Add() {
  DocumentPtr doc = NewDocument(app_);
  // The counter only grows, so names are not reused after a close.
  doc->name = doc->full_name = "Document" + std::to_string(app_->next_document_number++);
  doc->MarkSaved();
  app_->documents.push_back(doc);
  app_->Activate(doc);
  return Document(doc);
}

Document Documents::Open(const std::string& path) {
  return CallOnFile("open the file " + path, {err::kOutOfMemory, err::kFileCorrupt}, [&] {
    const std::string full = platform::AbsolutePath(path);
    // Full paths are compared exactly here, whereas Item by name ignores case.
    for (const DocumentPtr& d : app_->documents) {
      if (d->full_name == full) {
        app_->Activate(d);
        return Document(d);
      }
    }
    DocumentPtr doc = NewDocument(app_);
    doc->model = OpenedModel(*app_, path, full);
    // Tracked again because the loaded model replaced the story that the first selection was
    // tracked on.
    doc->selection = doc->model.story.Track(0, 0);
    doc->full_name = full;
    doc->name = fs::path(full).filename().string();
    doc->path = fs::path(full).parent_path().string();
    // Links are updated before MarkSaved so that their new results do not count as unsaved
    // changes.
    if (app_->options.UpdateLinksAtOpen()) UpdateAutomaticLinks(*doc);
    doc->MarkSaved();
    app_->documents.push_back(doc);
    app_->Activate(doc);
    return Document(doc);
  });
}

long Documents::Count() const {
  return static_cast<long>(app_->documents.size());
}

Document Documents::Item(long index) const {
  if (index < 1 || index > Count()) {
    throw Error(office::err::kBookmarkMissing,
                "The requested member of the collection does not exist.");
  }
  return Document(app_->documents[static_cast<std::size_t>(index - 1)]);
}

Document Documents::Item(const std::string& name) const {
  for (const DocumentPtr& d : app_->documents) {
    if (SameName(d->name, name) || SameName(d->full_name, name)) return Document(d);
  }
  throw Error(err::kBadFileName, "Bad file name.");
}

void Documents::Close(std::optional<SaveOptions> save_changes) {
  // A copy, because closing a document removes it from the list being walked.
  const std::vector<DocumentPtr> all = app_->documents;
  for (const DocumentPtr& d : all) Document(d).Close(save_changes);
}

void Documents::CloseSavingChanges(const std::vector<Document>& docs) {
  struct Save {
    DocumentPtr doc;
    bool ahead = false;  // its file is written side by side with the others'
    std::optional<WrittenDocx> written;
    std::exception_ptr failure;
  };
  std::vector<Save> saves;
  std::vector<Save*> ahead;
  // Reserving keeps the Save elements from moving, so the pointers gathered in ahead stay valid.
  saves.reserve(docs.size());
  for (const Document& d : docs) {
    d.Data()->CheckOpen();
    Save& save = saves.emplace_back();
    save.doc = d.Data();
    const DocumentData& data = *save.doc;
    // A document is written ahead only when it has changes, a path and a .docx format, and appears
    // once in the list, so no file is written twice at the same time.
    save.ahead = !data.Saved() && !data.path.empty() && SavesAsDocx(data.save_format) &&
                 std::ranges::count(docs, save.doc, &Document::Data) == 1;
    if (save.ahead) ahead.push_back(&save);
  }
  platform::RunSideBySide(ahead.size(), [&](std::size_t i) {
    Save& save = *ahead[i];
    DocumentData& data = *save.doc;
    try {
      CallOnFile("save the file " + data.full_name, kSaveFailures, [&] {
        save.written = WriteDocxFile(data.model, data.full_name, SaveDurability(data),
                                     data.app != nullptr, false);
      });
    } catch (...) {
      // Failures are captured rather than thrown inside the side-by-side run, and are rethrown in
      // list order below.
      save.failure = std::current_exception();
    }
  });
  // A document written ahead is saved by then: closing it saves nothing again.
  for (Save& save : saves) {
    if (save.ahead) {
      // List order matters: a failure is rethrown before its document and those after it are
      // closed.
      if (save.failure) std::rethrow_exception(save.failure);  // already an office::Error
      KeepWrittenModel(*save.doc, save.doc->full_name, std::move(*save.written), true);
      save.doc->MarkSaved();
    }
    Document(save.doc).Close(SaveOptions::kSaveChanges);
  }
}

std::vector<Document>::const_iterator Documents::begin() const {
  // The snapshot is rebuilt on each begin, so end must follow begin on the same object; closing
  // documents during the loop leaves the snapshot intact.
  snapshot_.clear();
  for (const DocumentPtr& d : app_->documents) snapshot_.emplace_back(d);
  return snapshot_.cbegin();
}

std::vector<Document>::const_iterator Documents::end() const {
  return snapshot_.cend();
}

Application::Application() : state_(std::make_unique<ApplicationState>()) {}

Application::~Application() {
  // Marks each document closed and clears its back pointer, so documents still held elsewhere no
  // longer refer to the state being destroyed.
  for (const DocumentPtr& d : state_->documents) {
    d->closed = true;
    d->app = nullptr;
  }
}

Documents Application::Documents() {
  return office::word::Documents(state_.get());
}

Document Application::ActiveDocument() const {
  if (!state_->active) {
    throw Error(err::kNoDocumentOpen, "This command is not available because no document is open.");
  }
  return Document(state_->active);
}

Window Application::ActiveWindow() const {
  return ActiveDocument().ActiveWindow();
}

Selection Application::Selection() const {
  return ActiveWindow().Selection();
}

Options& Application::Options() {
  return state_->options;
}

bool Application::Visible() const {
  return state_->visible;
}
void Application::Visible(bool visible) {
  state_->visible = visible;
}

void Application::Quit(std::optional<SaveOptions> save_changes) {
  Documents().Close(save_changes);
}

void Application::SetLinkSource(office::LinkSource* source) {
  state_->link_source = source;
}
void Application::SetPrompts(DocumentPrompts* prompts) {
  state_->prompts = prompts;
}
ConversionSettings& Application::Conversion() {
  return state_->conversion;
}

office::Clipboard& Application::Clipboard() {
  return *state_->clipboard;
}
void Application::SetClipboard(std::shared_ptr<office::Clipboard> clipboard) {
  if (clipboard) state_->clipboard = std::move(clipboard);
}

}  // namespace office::word
