// Application: the Word engine's application object, with its documents, options, active window
// and selection. Word's global object is the program's running instance, which the program's state
// holds; the engine keeps no list of instances.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "office/common/clipboard.h"
#include "office/common/link_source.h"
#include "office/word/files/file_format.h"
#include "office/word/object_model/document.h"
#include "office/word/object_model/document_data.h"
#include "office/word/object_model/printing.h"
#include "office/word/object_model/selection.h"

namespace office::word {

class Range;

// How the engine asks the person at the keyboard, through whatever UI the program installs.
enum class SaveAnswer { kYes, kNo, kCancel };
class DocumentPrompts {
 public:
  virtual ~DocumentPrompts() = default;
  // "Do you want to save the changes you made to <name>?"
  virtual SaveAnswer AskSaveChanges(const std::string& document_name) = 0;
  // A path to save a document that has none yet, or nullopt when the person cancels.
  virtual std::optional<std::string> AskSavePath(const std::string& document_name) = 0;
};

// Word's application options that the program sets. They only record what is set, but for
// UpdateLinksAtOpen, which updates the LINK fields marked \a of each document opened, and
// SyncSaves, the engine's own: whether a save waits until the file is on the disk (on unless a
// run turns it off for saves of files it saves again later).
class Options {
 public:
  bool SyncSaves() const { return sync_saves_; }
  Options& SyncSaves(bool on) { return Set(sync_saves_, on); }
  bool AllowFastSave() const { return allow_fast_save_; }
  Options& AllowFastSave(bool on) { return Set(allow_fast_save_, on); }
  bool UpdateLinksAtOpen() const { return update_links_at_open_; }
  Options& UpdateLinksAtOpen(bool on) { return Set(update_links_at_open_, on); }
  bool UpdateLinksAtPrint() const { return update_links_at_print_; }
  Options& UpdateLinksAtPrint(bool on) { return Set(update_links_at_print_, on); }
  bool UpdateFieldsAtPrint() const { return update_fields_at_print_; }
  Options& UpdateFieldsAtPrint(bool on) { return Set(update_fields_at_print_, on); }
  bool PrintHiddenText() const { return print_hidden_text_; }
  Options& PrintHiddenText(bool on) { return Set(print_hidden_text_, on); }
  bool PrintFieldCodes() const { return print_field_codes_; }
  Options& PrintFieldCodes(bool on) { return Set(print_field_codes_, on); }
  bool PrintBackground() const { return print_background_; }
  Options& PrintBackground(bool on) { return Set(print_background_, on); }
  bool PrintProperties() const { return print_properties_; }
  Options& PrintProperties(bool on) { return Set(print_properties_, on); }
  bool PrintComments() const { return print_comments_; }
  Options& PrintComments(bool on) { return Set(print_comments_, on); }
  bool PrintDrawingObjects() const { return print_drawing_objects_; }
  Options& PrintDrawingObjects(bool on) { return Set(print_drawing_objects_, on); }
  bool PrintDraft() const { return print_draft_; }
  Options& PrintDraft(bool on) { return Set(print_draft_, on); }
  bool PrintReverse() const { return print_reverse_; }
  Options& PrintReverse(bool on) { return Set(print_reverse_, on); }
  bool MapPaperSize() const { return map_paper_size_; }
  Options& MapPaperSize(bool on) { return Set(map_paper_size_, on); }
  bool PrintOddPagesInAscendingOrder() const { return print_odd_pages_in_ascending_order_; }
  Options& PrintOddPagesInAscendingOrder(bool on) {
    return Set(print_odd_pages_in_ascending_order_, on);
  }
  bool PrintEvenPagesInAscendingOrder() const { return print_even_pages_in_ascending_order_; }
  Options& PrintEvenPagesInAscendingOrder(bool on) {
    return Set(print_even_pages_in_ascending_order_, on);
  }
  const std::string& DefaultTray() const { return default_tray_; }
  Options& DefaultTray(const std::string& tray) { return Set(default_tray_, tray); }

 private:
  // Stores one option; the setters return the options so that calls chain.
  template <class T>
  Options& Set(T& option, const T& value) {
    option = value;
    return *this;
  }

  bool sync_saves_ = true;
  bool allow_fast_save_ = false;
  bool update_links_at_open_ = true;
  bool update_links_at_print_ = false;
  bool update_fields_at_print_ = false;
  bool print_hidden_text_ = false;
  bool print_field_codes_ = false;
  bool print_background_ = true;
  bool print_properties_ = false;
  bool print_comments_ = false;
  bool print_drawing_objects_ = true;
  bool print_draft_ = false;
  bool print_reverse_ = false;
  bool map_paper_size_ = true;
  bool print_odd_pages_in_ascending_order_ = false;
  bool print_even_pages_in_ascending_order_ = false;
  std::string default_tray_ = "Use printer settings";
};

// A window's view settings.
class View {
 public:
  explicit View(DocumentPtr doc) : doc_(std::move(doc)) {}
  bool ShowFieldCodes() const;
  View& ShowFieldCodes(bool on);
  bool ShowHiddenText() const;
  View& ShowHiddenText(bool on);
  // Whether all non-printing marks are shown: a flag of the view, which shows nothing.
  bool ShowAll() const;
  View& ShowAll(bool on);

 private:
  DocumentPtr doc_;
};

// The one window of a document.
class Window {
 public:
  explicit Window(DocumentPtr doc) : doc_(std::move(doc)) {}
  office::word::View View() const { return office::word::View(doc_); }
  office::word::Selection Selection() const { return office::word::Selection(doc_); }
  office::word::Document Document() const { return office::word::Document(doc_); }
  void Activate();

 private:
  DocumentPtr doc_;
};

class ApplicationState;

class Documents {
 public:
  explicit Documents(ApplicationState* app) : app_(app) {}
  // A new empty document ("Document1", ...), which becomes the active document.
  office::word::Document Add();
  // Opens a file (see LoadDocumentFile for the formats and failures; 5287 when memory runs out)
  // and makes it the active document; a document already open under that path is activated and
  // returned instead.
  office::word::Document Open(const std::string& path);
  long Count() const;
  // By 1-based index in the order of opening, or by name or full name (without regard to case).
  // Throws office::Error 5941 for an index out of range, err::kBadFileName for a name.
  office::word::Document Item(long index) const;
  office::word::Document Item(const std::string& name) const;
  // Closes every document with the given saving rule.
  void Close(std::optional<SaveOptions> save_changes = std::nullopt);
  // Closes the documents in turn as Close(kSaveChanges) would, but writes the .docx files of those
  // with changes side by side first. When a save fails, the documents before it in the list are
  // closed and it and those after it stay open with their changes unsaved (though their files may
  // have been written); its failure is thrown.
  void CloseSavingChanges(const std::vector<office::word::Document>& docs);

  std::vector<office::word::Document>::const_iterator begin() const;
  std::vector<office::word::Document>::const_iterator end() const;

 private:
  ApplicationState* app_;
  mutable std::vector<office::word::Document> snapshot_;
};

class Application {
 public:
  Application();
  ~Application();
  Application(const Application&) = delete;
  Application& operator=(const Application&) = delete;

  office::word::Documents Documents();
  // Throws err::kNoDocumentOpen when no document is open.
  office::word::Document ActiveDocument() const;
  office::word::Window ActiveWindow() const;
  office::word::Selection Selection() const;
  office::word::Options& Options();
  bool Visible() const;
  void Visible(bool visible);
  // Closes every document with the given rule; the application then holds no documents.
  void Quit(std::optional<SaveOptions> save_changes = std::nullopt);
  static double InchesToPoints(double inches) { return inches * 72; }
  static double CentimetersToPoints(double cm) { return cm * 72 / 2.54; }

  // The printer PrintOut prints on: the print service's default until one is chosen. Setting a
  // name that no printer has throws office::Error 5 naming it.
  std::string ActivePrinter() const;
  void ActivePrinter(const std::string& name);
  // Prints the active document, or the document FileName names straight from disk, with the
  // print options of Options(); the fields are updated first when UpdateFieldsAtPrint is on.
  // Throws office::Error 5 without a print service or for a partial print, the loading errors of
  // Documents().Open for a FileName, and the service's errors.
  void PrintOut(const PrintOutOptions& options = {});
  // The print service (not owned; null: nothing can be printed).
  void SetPrintService(PrintService* service);

  // The link source that LINK fields ask (not owned; null: every LINK update fails).
  void SetLinkSource(office::LinkSource* source);
  // The prompts that Close and Save use (not owned; null: no one to ask).
  void SetPrompts(DocumentPrompts* prompts);
  office::word::ConversionSettings& Conversion();
  // The clipboard that Copy and Paste use; each application starts with one of its own.
  office::Clipboard& Clipboard();
  // Replaces it by the one the program's engines share (null keeps the current one).
  void SetClipboard(std::shared_ptr<office::Clipboard> clipboard);

  ApplicationState& State() { return *state_; }

 private:
  std::unique_ptr<ApplicationState> state_;
};

// The state of an application, shared with its documents. Internal to the engine.
class ApplicationState {
 public:
  std::vector<DocumentPtr> documents;
  DocumentPtr active;
  office::word::Options options;
  office::LinkSource* link_source = nullptr;
  DocumentPrompts* prompts = nullptr;
  PrintService* print_service = nullptr;
  std::string active_printer;  // "" until chosen: the service's default
  ConversionSettings conversion;
  std::shared_ptr<office::Clipboard> clipboard = std::make_shared<office::Clipboard>();
  bool visible = false;
  int next_document_number = 1;
  // The models of the files read or saved last, by full path, with the size and a digest of the
  // bytes the file had when it was read or written: opening a file that still holds those bytes
  // copies its model instead of reading it anew.
  struct KnownFile {
    std::size_t size = 0;
    std::size_t digest = 0;
    DocumentModel model;
    std::size_t cost = 0;        // about what the model takes in memory
    std::uint64_t last_use = 0;  // the least recently used goes first
  };
  std::map<std::string, KnownFile> known_files;
  std::uint64_t known_files_clock = 0;

  // The model of the file at full path when it holds exactly these bytes, else null.
  const DocumentModel* KnownModel(const std::string& full, std::string_view bytes);
  // Remembers the model of the file at full path holding these bytes, letting go of the models
  // used longest ago while they hold more than a bound.
  void KnowFile(const std::string& full, std::string_view bytes, DocumentModel model);

  void Activate(const DocumentPtr& doc) { active = doc; }
  // Removes a closed document from the list; the last remaining one becomes active.
  void Forget(const DocumentPtr& doc);
};

}  // namespace office::word
