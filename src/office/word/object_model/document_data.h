// The state behind a Document handle, shared by every object that belongs to the document (its
// ranges, bookmarks, fields, ...). Internal to the engine: callers use Document and its members.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "office/word/model/document_model.h"
#include "office/word/model/formats.h"
#include "office/word/object_model/find_settings.h"

namespace office::word {

class ApplicationState;

// A field that Fields.Update could not update, and why.
struct FieldUpdateFailure {
  long index;          // 1-based, in the collection updated
  std::string reason;  // for a LINK, the link source's own reason (missing file, sheet or name)
};

struct DocumentData {
  ApplicationState* app = nullptr;  // null once the application is gone
  DocumentModel model;
  std::string name;       // "Document1", or the file name once saved or opened
  std::string full_name;  // the path once saved or opened, else the name
  std::string path;       // the folder once saved or opened, else ""
  bool closed = false;
  int save_format = 0;  // the WdSaveFormat Save writes: the one of the last SaveAs
  std::uint64_t saved_version = 0;
  // The window's view and selection.
  bool show_field_codes = false;
  bool show_hidden_text = false;
  bool show_all = false;  // all non-printing marks shown
  // Print settings of the document, recorded (printing follows the application's options).
  bool print_postscript_over_text = false;
  bool print_forms_data = false;
  std::shared_ptr<Span> selection;
  bool selection_start_active = false;  // extending moves the start rather than the end
  // The format of what is typed next at a collapsed selection (set by typing, or by setting
  // Selection.Font there): valid while the selection stays collapsed at typing_at.
  CharFormat typing_format;
  long typing_at = -1;
  FindSettings selection_find;
  // Bookmarks collection settings.
  int bookmark_sorting = 0;  // wdSortByName 0, wdSortByLocation 1
  bool show_hidden_bookmarks = false;
  // The order the collection lists the story's bookmarks in (indexes into Story::Bookmarks()),
  // made for the story's BookmarkOrderVersion and the settings above, so that reading the
  // bookmarks one by one by index sorts them once.
  struct BookmarkListing {
    std::uint64_t version = 0;
    int sorting = -1;
    bool show_hidden = false;
    std::vector<std::size_t> marks;
  };
  BookmarkListing bookmark_listing;
  // The fields the last Fields.Update could not update.
  std::vector<FieldUpdateFailure> field_update_failures;
  // What the last save could not write into its file.
  std::vector<std::string> save_omissions;

  // Selects [start, end) in the window, the end active (no clamping: callers pass story positions).
  void Select(long start, long end) {
    selection->start = start;
    selection->end = end;
    selection_start_active = false;
    typing_at = -1;
  }
  // Throws office::Error(err::kObjectDeleted) when the document was closed.
  void CheckOpen() const;
  bool Saved() const { return model.Version() == saved_version; }
  void MarkSaved() { saved_version = model.Version(); }
};

using DocumentPtr = std::shared_ptr<DocumentData>;

}  // namespace office::word
