#include "office/word/object_model/document_saving.h"

#include <filesystem>
#include <new>
#include <utility>
#include <vector>

#include "office/word/files/docx_read_back.h"
#include "office/word/files/docx_writer.h"
#include "office/word/files/html_writer.h"
#include "office/word/files/rtf_writer.h"
#include "office/word/object_model/application.h"

namespace office::word {
namespace fs = std::filesystem;
namespace {

// A format's writer other than .docx: the file's bytes from the model and the file's name less
// its extension; what the file cannot hold goes to the omissions.
using Writer = std::string (*)(const DocumentModel&, const std::string& stem,
                               std::vector<std::string>& omitted);

std::string Rtf(const DocumentModel& model, const std::string&, std::vector<std::string>& omitted) {
  return WriteRtf(model, omitted);
}
// A web page is titled with the document's name, as the browser shows it.
std::string Html(const DocumentModel& model, const std::string& stem,
                 std::vector<std::string>& omitted) {
  return WriteHtml(model, stem, omitted);
}

struct SaveFormatEntry {
  int number;
  Writer write;  // null: a .docx package
};

// The formats SaveAs writes, by WdSaveFormat number.
constexpr SaveFormatEntry kSaveFormats[] = {
    {save_format::kDocument, nullptr},
    {save_format::kRtf, &Rtf},
    {save_format::kHtml, &Html},
    {save_format::kXmlDocument, nullptr},
    {save_format::kDocumentDefault, nullptr},
};

const SaveFormatEntry* FindFormat(int format) {
  for (const auto& e : kSaveFormats) {
    if (e.number == format) return &e;
  }
  return nullptr;
}

}  // namespace

bool WritesFormat(int format) {
  return FindFormat(format) != nullptr;
}

bool SavesAsDocx(int format) {
  const SaveFormatEntry* entry = FindFormat(format);
  return !entry || !entry->write;
}

platform::Durability SaveDurability(const DocumentData& doc) {
  return !doc.app || doc.app->options.SyncSaves() ? platform::Durability::kSynced
                                                  : platform::Durability::kUnsynced;
}

void WriteDocument(DocumentData& doc, const std::string& full, int format, bool closing) {
  const platform::Durability durability = SaveDurability(doc);
  std::vector<std::string> omitted;
  if (!SavesAsDocx(format)) {
    WriteFileAtomically(
        full, FindFormat(format)->write(doc.model, fs::path(full).stem().string(), omitted),
        durability);
    doc.save_omissions = std::move(omitted);
    return;
  }
  doc.save_omissions.clear();
  WrittenDocx written = WriteDocxFile(doc.model, full, durability, doc.app != nullptr, closing);
  KeepWrittenModel(doc, full, std::move(written), closing);
}

WrittenDocx WriteDocxFile(DocumentModel& model, const std::string& full,
                          platform::Durability durability, bool keep, bool closing) {
  ZipParts parts = WriteDocxParts(model);
  WrittenDocx written{office::WriteZip(parts, err::kFileCorrupt), std::nullopt};
  WriteFileAtomically(full, written.bytes, durability);
  if (!keep) return written;
  try {
    written.read_back = closing ? ModelAsReadBack(std::move(model), std::move(parts))
                                : ModelAsReadBack(model, std::move(parts));
  } catch (const std::bad_alloc&) {
    written.read_back.reset();
  }
  return written;
}

void KeepWrittenModel(DocumentData& doc, const std::string& full, WrittenDocx written,
                      bool closing) {
  if (!doc.app) return;
  // Running out of memory keeping the model must not report the save as failed (nor leave a
  // closing document open and empty).
  try {
    if (written.read_back) {
      doc.app->KnowFile(full, written.bytes, std::move(*written.read_back));
    } else {
      doc.app->known_files.erase(full);
    }
  } catch (const std::bad_alloc&) {
    doc.app->known_files.erase(full);
  }
  if (closing) doc.model.story = Story();
}

}  // namespace office::word
