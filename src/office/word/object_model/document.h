// Document: one open document of the Word engine, with the members the program uses to name,
// save, close and inspect it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "office/word/object_model/document_data.h"

namespace office::word {

class Bookmarks;
class Fields;
class PageSetup;
class Paragraphs;
class Range;
class Styles;
class Window;

// WdSaveOptions.
enum class SaveOptions : int {
  kDoNotSaveChanges = 0,
  kSaveChanges = -1,
  kPromptToSaveChanges = -2
};

// WdSaveFormat numbers the engine writes.
namespace save_format {
inline constexpr int kDocument = 0;  // Word's default: written as OOXML
inline constexpr int kRtf = 6;
inline constexpr int kHtml = 8;
inline constexpr int kXmlDocument = 12;      // .docx
inline constexpr int kDocumentDefault = 16;  // .docx
}  // namespace save_format

class Document {
 public:
  explicit Document(DocumentPtr data) : d_(std::move(data)) {}

  std::string Name() const;
  std::string FullName() const;
  std::string Path() const;
  // Makes it the application's active document.
  void Activate();
  // Saves in place, in the format of the last SaveAs; a document never saved asks the prompts for a
  // path (err::kCommandFailed when none is given). Throws office::Error 5156 when the folder cannot
  // be written or the file is read-only, 5287 when memory runs out.
  void Save();
  // Saves under a new path; without a format, in Word's default format (OOXML) whatever the name
  // ends in. The document then goes by the new name. Throws office::Error 5156 when the folder
  // cannot be written or the file there is read-only, err::kCommandFailed when another document
  // open in the application has that path, 5 for a format the engine does not write.
  void SaveAs(const std::string& path, std::optional<int> format = std::nullopt);
  void SaveAs2(const std::string& path, std::optional<int> format = std::nullopt) {
    SaveAs(path, format);
  }
  // What the last save as a web page or RTF file could not write (a chart, a picture the format
  // cannot hold), one entry each; empty after any other save.
  const std::vector<std::string>& LastSaveOmissions() const;
  // Closes the document. Without SaveChanges, a changed document asks the application's prompts
  // whether to save it (Cancel, or no prompts installed, throws err::kCommandFailed and leaves it
  // open); an unchanged one closes silently.
  void Close(std::optional<SaveOptions> save_changes = std::nullopt);
  // True when nothing changed since the document was opened or saved.
  bool Saved() const;
  void Saved(bool saved);
  // Print settings, recorded with the document while it is open.
  bool PrintPostScriptOverText() const;
  void PrintPostScriptOverText(bool on);
  bool PrintFormsData() const;
  void PrintFormsData(bool on);

  office::word::Range Range() const;
  office::word::Range Range(long start, long end) const;
  office::word::Range Content() const;
  office::word::Paragraphs Paragraphs() const;
  office::word::Bookmarks Bookmarks() const;
  office::word::Fields Fields() const;
  office::word::PageSetup PageSetup() const;
  office::word::Styles Styles() const;
  office::word::Window ActiveWindow() const;

  bool operator==(const Document& other) const { return d_ == other.d_; }
  const DocumentPtr& Data() const { return d_; }

 private:
  // Save; a document saved as it closes gives its model up to the application.
  void SaveInPlace(bool closing);

  DocumentPtr d_;
};

}  // namespace office::word
