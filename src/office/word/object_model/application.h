// Application: the Word engine's application object, with its documents, options, active window
// and selection. Word's global object is the program's running instance, which the program's state
// holds; the engine keeps no list of instances.
#pragma once

#include <memory>
#include <optional>
#include <string>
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
// UpdateLinksAtOpen, which updates the LINK fields marked \a of each document opened.
class Options {
 public:
#define OFFICE_WORD_OPTION(Name, initial) \
  bool Name() const {                     \
    return Name##_;                       \
  }                                       \
  Options& Name(bool on) {                \
    Name##_ = on;                         \
    return *this;                         \
  }
  OFFICE_WORD_OPTION(AllowFastSave, false)
  OFFICE_WORD_OPTION(UpdateLinksAtOpen, true)
  OFFICE_WORD_OPTION(UpdateLinksAtPrint, false)
  OFFICE_WORD_OPTION(UpdateFieldsAtPrint, false)
  OFFICE_WORD_OPTION(PrintHiddenText, false)
  OFFICE_WORD_OPTION(PrintFieldCodes, false)
  OFFICE_WORD_OPTION(PrintBackground, true)
  OFFICE_WORD_OPTION(PrintProperties, false)
  OFFICE_WORD_OPTION(PrintComments, false)
  OFFICE_WORD_OPTION(PrintDrawingObjects, true)
  OFFICE_WORD_OPTION(PrintDraft, false)
  OFFICE_WORD_OPTION(PrintReverse, false)
  OFFICE_WORD_OPTION(MapPaperSize, true)
  OFFICE_WORD_OPTION(PrintOddPagesInAscendingOrder, false)
  OFFICE_WORD_OPTION(PrintEvenPagesInAscendingOrder, false)
#undef OFFICE_WORD_OPTION
  const std::string& DefaultTray() const {
    return default_tray_;
  }
  Options& DefaultTray(const std::string& tray) {
    default_tray_ = tray;
    return *this;
  }

 private:
  bool AllowFastSave_ = false, UpdateLinksAtOpen_ = true, UpdateLinksAtPrint_ = false,
       UpdateFieldsAtPrint_ = false, PrintHiddenText_ = false, PrintFieldCodes_ = false,
       PrintBackground_ = true, PrintProperties_ = false, PrintComments_ = false,
       PrintDrawingObjects_ = true, PrintDraft_ = false, PrintReverse_ = false,
       MapPaperSize_ = true, PrintOddPagesInAscendingOrder_ = false,
       PrintEvenPagesInAscendingOrder_ = false;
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
  // Opens a file (see LoadDocumentFile for the formats and failures) and makes it the active
  // document; a document already open under that path is activated and returned instead.
  office::word::Document Open(const std::string& path);
  long Count() const;
  // By 1-based index in the order of opening, or by name or full name (without regard to case).
  // Throws office::Error 5941 for an index out of range, err::kBadFileName for a name.
  office::word::Document Item(long index) const;
  office::word::Document Item(const std::string& name) const;
  // Closes every document with the given saving rule.
  void Close(std::optional<SaveOptions> save_changes = std::nullopt);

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

  void Activate(const DocumentPtr& doc) { active = doc; }
  // Removes a closed document from the list; the last remaining one becomes active.
  void Forget(const DocumentPtr& doc);
};

}  // namespace office::word
