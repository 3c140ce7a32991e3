// Feeds the .docx reader damaged packages: the input is either a whole package, or (after a mode
// byte) the XML of a document part, or of a document and a styles part, packed into an otherwise
// sound package. Whatever reads is written back, read again and edited, so the writer and the
// story's edits meet what the reader made of it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "office/common/zip_package.h"
#include "office/word/files/docx_reader.h"
#include "office/word/files/docx_writer.h"
#include "platform/error.h"

namespace {

std::string Package(std::string_view document, std::string_view styles) {
  office::ZipParts parts;
  parts.emplace_back("_rels/.rels",
                     "<Relationships><Relationship Id=\"r1\" Type=\"x/officeDocument\" "
                     "Target=\"word/document.xml\"/></Relationships>");
  parts.emplace_back(
      "word/_rels/document.xml.rels",
      "<Relationships><Relationship Id=\"r2\" Type=\"x/styles\" Target=\"styles.xml\"/>"
      "<Relationship Id=\"rIdH\" Type=\"x/hyperlink\" Target=\"http://h\" TargetMode=\"External\"/>"
      "</Relationships>");
  parts.emplace_back("word/document.xml", std::string(document));
  if (!styles.empty()) parts.emplace_back("word/styles.xml", std::string(styles));
  return office::WriteZip(parts, office::err::kFileCorrupt);
}

// The story keeps its paragraph and field indexes current across edits; they must equal a fresh
// scan of its text, whether looked up one field at a time or listed whole.
void CheckIndexes(const office::word::Story& s) {
  const std::u32string text(s.Text());
  long paragraphs = 0;
  std::vector<office::word::FieldSpan> fields;
  std::vector<std::size_t> open;
  for (long i = 0; i < static_cast<long>(text.size()); ++i) {
    const char32_t c = text[static_cast<std::size_t>(i)];
    if (office::word::IsParagraphEnd(c)) ++paragraphs;
    if (c == office::word::ch::kFieldBegin) {
      fields.push_back({i, -1, -1, s.ObjectIdAt(i), static_cast<int>(open.size())});
      open.push_back(fields.size() - 1);
    } else if (c == office::word::ch::kFieldSeparator && !open.empty()) {
      fields[open.back()].separator = i;
    } else if (c == office::word::ch::kFieldEnd && !open.empty()) {
      fields[open.back()].end = i;
      open.pop_back();
    }
  }
  if (paragraphs != s.ParagraphCount() || !open.empty()) __builtin_trap();
  if (s.FieldCount() != static_cast<long>(fields.size())) __builtin_trap();
  if (!fields.empty() && s.FieldAt(0).begin != fields[0].begin) __builtin_trap();
  for (const auto& f : fields) {
    const auto kept = s.FieldByObject(f.object);
    if (!kept || kept->begin != f.begin || kept->end != f.end || kept->depth != f.depth)
      __builtin_trap();
  }
  const auto& cached = s.Fields();
  if (cached.size() != fields.size()) __builtin_trap();
  for (std::size_t k = 0; k < fields.size(); ++k) {
    if (cached[k].begin != fields[k].begin || cached[k].separator != fields[k].separator ||
        cached[k].end != fields[k].end) {
      __builtin_trap();
    }
  }
}

void Exercise(const std::string& bytes) {
  office::word::DocumentModel model = office::word::ReadDocx(bytes);
  office::word::Story& s = model.story;
  (void)s.Fields();
  (void)s.ParagraphCount();
  const long n = s.Length();
  for (long i = 0; i < n; i += 1 + n / 7) (void)model.EffectiveRunAt(i);
  const office::word::DocumentModel again = office::word::ReadDocx(office::word::WriteDocx(model));
  (void)again;
  if (n > 2) {
    const office::word::Fragment f = s.Copy(n / 3, n - 1);
    s.InsertFragment(n / 2, f);
    s.Delete(n / 4, n / 2);
    (void)s.Fields();
    (void)s.ParagraphCount();
    for (const auto& field : s.Fields()) {
      s.UnlinkField(field);
      break;
    }
    CheckIndexes(s);
    for (const auto& field : s.Fields()) {
      s.SetFieldResult(field.object, U"12.5", 0);
      break;
    }
    CheckIndexes(s);
    std::vector<office::word::TextReplacement> results;
    for (const auto& field : s.Fields()) {
      if (s.ResultIsPlainText(field, U"7"))
        results.push_back({field.ResultStart(), field.ResultEnd(), U"7", 0});
    }
    s.ReplaceTexts(results);
    CheckIndexes(s);
    if (s.FieldCount() > 0) s.UnlinkField(s.FieldAt(0));
    CheckIndexes(s);
    s.UnlinkFields(s.FieldsTouching(n / 3, n / 2));
    CheckIndexes(s);
    s.InsertText(s.Length() / 2, U"x\r\ty", 0);
    CheckIndexes(s);
    (void)office::word::WriteDocx(model);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  try {
    switch (input[0] % 3) {
      case 0:
        Exercise(std::string(input.substr(1)));
        break;
      case 1:
        Exercise(Package(input.substr(1), ""));
        break;
      default: {
        const auto split = input.find('\x01', 1);
        Exercise(Package(
            input.substr(1, split == std::string_view::npos ? std::string_view::npos : split - 1),
            split == std::string_view::npos ? std::string_view() : input.substr(split + 1)));
        break;
      }
    }
  } catch (const office::Error&) {
    // A damaged package is refused with an error: that is the sound outcome.
  }
  return 0;
}
