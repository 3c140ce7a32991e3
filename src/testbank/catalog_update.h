// The catalog update: walks the headings of a testbank title's documents in the Word instance,
// copies every heading into the catalog documents (one for the user questions, one for the rest)
// and hands every heading but the first of each document to the point-file writer. The job knows
// no windows; whoever runs it answers its progress, its format warning and its print offer.
#pragma once

#include <string>

#include "office/word/object_model/application.h"
#include "testbank/point_files.h"
#include "testbank/test_bank_collection.h"

namespace testbank {

// What the catalog update asks of whoever runs it.
class CatalogPrompts {
 public:
  virtual ~CatalogPrompts() = default;
  // A step begins: its caption and the percentage done.
  virtual void Progress(const std::string& caption, float percent) = 0;
  // A document seems malformed (the format warning's text); true (Yes) ends its walk.
  virtual bool FormatWarning(const std::string& prompt) = 0;
  // The main catalog is made (the print offer's text); true (Yes) prints it.
  virtual bool OfferPrint(const std::string& prompt) = 0;
  // A catalog may not be written under its name (the message naming it); the update does not run.
  virtual void RefuseCatalog(const std::string& prompt) = 0;
  // The file a catalog would replace is no catalog (the question); true (Yes) replaces it.
  virtual bool ReplaceNonCatalog(const std::string& prompt) = 0;
};

// The names of the title the update works on.
struct CatalogNames {
  std::string sTestBankDir;    // the testbank folder: documents, catalogs and point files
  std::string sTitleCode;      // names the point files
  std::string sCatalogFile;    // the main catalog's file name
  std::string sTQCatalogFile;  // the user-questions catalog's file name
};

// Which documents are walked: the user-questions document alone, or all of them.
enum class CatalogScope { kNone, kUserQuestions, kAllFiles };

// The text of the format warning for a document and the catalog being filled.
std::string FormatWarningText(const std::string& word_file_name, const std::string& catalog_file);
// The text of the print offer for the main catalog.
std::string CatalogPrintOfferText();
// The caption of the progress window while the update starts.
inline constexpr const char* kCatalogStartCaption = "Progress: Updating catalog ...";

class CatalogUpdate {
 public:
  // Every argument must outlive the update.
  CatalogUpdate(office::word::Application& wdApp, const TestBankCollection& oTestBank,
                const CatalogNames& names, CatalogPrompts& prompts);

  // Checks the catalogs the scope writes before anything is written: a name that CatalogNameRefusal
  // refuses is refused through the prompts, and a file of a catalog's name that no update wrote is
  // replaced only on Yes. False when the update must not run.
  bool MayWrite(CatalogScope scope);

  // Walks the documents of the scope (document 1 into the user-questions catalog, documents 2
  // and later into the main catalog), feeding the writer, and finishes the catalogs; on Yes to
  // the print offer prints the main catalog. Does not finish the writer. A title of one document
  // gets no main catalog and no print offer. Throws the Word engine's errors (5174 for a missing
  // document); the documents it opened then stay open and unsaved.
  void Run(CatalogScope scope, mkPFile& writer);

  // The file name of the document being walked, "" before the first.
  const std::string& CurrentWordFileName() const { return current_; }

 private:
  // Walks one document's headings: the first into the catalog only, the rest into the catalog
  // and the writer, up to the heading holding "end of document" or the format warning.
  void Walk(const std::string& path, const std::string& catalog, mkPFile& writer);
  // Pastes the clipboard at the end of the catalog and comes back to the testbank document.
  void PasteInto(const std::string& catalog, const std::string& path);
  // Ends a catalog with "CATALOG COMPLETE" and shows all of its text.
  void Complete(const std::string& catalog);

  office::word::Application& word_;
  const TestBankCollection& bank_;
  CatalogNames names_;
  CatalogPrompts& prompts_;
  std::string current_;
};

// The whole update without a window: the check of the catalogs' names, a writer for the title's
// point files, the run, and the writer finished. False, with nothing written, when the check
// stops the update. Throws what mkPFile and CatalogUpdate::Run throw; the point files then stay as
// they were.
bool UpdateCatalog(office::word::Application& wdApp, const TestBankCollection& oTestBank,
                   const CatalogNames& names, CatalogScope scope, CatalogPrompts& prompts);

}  // namespace testbank
