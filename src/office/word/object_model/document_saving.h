// Writing a document to its file. Internal to the engine.
//
// A .docx save goes in two steps, so that several documents can be written at once: writing the
// file touches only the model and the file; keeping the written model with the application (so
// that opening the file again need not read it) touches the application, on its own thread.
#pragma once

#include <optional>
#include <string>

#include "office/word/model/document_model.h"
#include "office/word/object_model/document_data.h"
#include "platform/error.h"
#include "platform/file_io.h"

namespace office::word {

// How a save numbers a failure that is not an office::Error of its own.
inline constexpr ForeignFailureNumbers kSaveFailures{err::kOutOfMemory, err::kFolderNotWritable};

// True when SaveAs writes the format (a WdSaveFormat number).
bool WritesFormat(int format);
// True when a document of that save format is saved as a .docx package (as is one whose format
// SaveAs does not write).
bool SavesAsDocx(int format);

// Writes the document to the file at full in the format, as SavesAsDocx and WritesFormat tell; a
// .docx save also leaves with the application the model that opening the file again reads, when
// the model can vouch for it. A document that closes hands its own model over instead of a copy,
// and is left with an empty story.
void WriteDocument(DocumentData& doc, const std::string& full, int format, bool closing = false);

// Whether the document's saves wait for the disk: they do unless its application says otherwise.
platform::Durability SaveDurability(const DocumentData& doc);

// A .docx file written from a model: its bytes, and the model that reading them back gives when
// the model vouches for it and it was asked for.
struct WrittenDocx {
  std::string bytes;
  std::optional<DocumentModel> read_back;
};

// The first step: writes the model to the .docx file at full. With keep, also makes the model
// read back, taking the model itself when closing. Running out of memory making that model is no
// failure: the file is saved, and the model is only left out.
WrittenDocx WriteDocxFile(DocumentModel& model, const std::string& full,
                          platform::Durability durability, bool keep, bool closing);
// The second step: leaves the model read back with the document's application (or forgets the
// file's old one when there is none), and empties the story of a document that closes.
void KeepWrittenModel(DocumentData& doc, const std::string& full, WrittenDocx written,
                      bool closing);

}  // namespace office::word
