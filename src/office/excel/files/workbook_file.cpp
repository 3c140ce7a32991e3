/*
 * Opens and saves workbook files. Opening reads the file once with size and kind checks, then
 * detects its format from the bytes rather than the name. OOXML goes to the package reader, legacy
 * binary files are converted to xlsx first, and text goes to the text reader. Saving picks a
 * writer by the requested format and replaces the file atomically. Errors from the readers and the
 * file layer are rethrown as Excel failures naming the path.
 */
#include "office/excel/files/workbook_file.h"

#include <algorithm>
#include <filesystem>

#include "office/excel/calc/failures.h"
#include "office/excel/files/html_writer.h"
#include "office/excel/files/text_reader.h"
#include "office/excel/files/text_writer.h"
#include "office/excel/files/xlsx_reader.h"
#include "office/excel/files/xlsx_writer.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/file_io.h"

namespace office::excel {

namespace fs = std::filesystem;
namespace {

// A course workbook is a few megabytes: a larger file is refused before it is read.
constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;

// Searches the raw bytes for the name as UTF-16 little-endian (u"Book" is "B\0o\0o\0k\0") instead
// of reading the compound file's directory. Any occurrence counts, including "Book" inside
// "Workbook".
bool HasStream(std::string_view bytes, std::u16string_view name) {
  std::string utf16;
  for (char16_t c : name) {
    utf16 += static_cast<char>(c & 0xff);
    utf16 += static_cast<char>(c >> 8);
  }
  return bytes.find(utf16) != std::string_view::npos;
}

// The bytes of a file that may be opened, read once and only after the path is known to lead to a
// regular file no larger than a workbook gets, or a failure naming it.
std::string ReadFileToOpen(const std::string& path) {
  platform::RegularFile file = platform::ReadRegularFile(path, kMaxFileSize);
  // Each refusal ends in a failure, so only kNone reaches the return.
  switch (file.refusal) {
    case platform::RegularFile::Refusal::kNone:
      break;
    case platform::RegularFile::Refusal::kMissing:
      ThrowExcelFailure(
          "'" + path +
          "' could not be found. Check the spelling of the file name, and verify that the file "
          "location is correct.");
    case platform::RegularFile::Refusal::kNotAFile:
      ThrowExcelFailure("'" + path +
                        "' is not a regular file (it is a folder, a device or a pipe), so it "
                        "cannot be opened as a workbook.");
    case platform::RegularFile::Refusal::kTooLarge:
      ThrowExcelFailure("The file '" + path +
                        "' is too large to be a workbook this program opens.");
    case platform::RegularFile::Refusal::kUnreadable:
      ThrowExcelFailure("The file '" + path + "' cannot be read: permission denied.");
  }
  return std::move(file.bytes);
}

[[noreturn]] void ThrowNotAWorkbook(const std::string& path) {
  ThrowExcelFailure(
      "Excel cannot open the file '" + path +
      "' because the file format or file extension is not valid. Verify that the file has "
      "not been corrupted and that the file extension matches the format of the file.");
}

// The extension includes its dot and is compared without case: "Data.CSV" matches ".csv", and
// "a.tar.csv" yields ".csv". A name without an extension matches nothing.
bool HasExtension(const std::string& path, std::initializer_list<std::string_view> extensions) {
  const std::string extension = fs::path(path).extension().string();
  for (std::string_view e : extensions)
    if (platform::EqualsNoCase(extension, e)) return true;
  return false;
}

// How a text file is cut: by commas when its name ends in ".csv", by tabs otherwise.
TextLayout TextFileLayout(const std::string& path, const std::vector<int>& text_columns,
                          const std::vector<int>& one_line_columns) {
  // Quotes are always honoured. Only the separator depends on the name.
  return TextLayout{HasExtension(path, {".csv"}) ? ',' : '\t', true, text_columns,
                    one_line_columns};
}

// A text file as one sheet named after the file; a failure names the file.
WorkbookContent ReadTextFile(const std::string& path, std::string_view bytes,
                             const TextLayout& layout, CalcEngine& engine) {
  try {
    // The sheet is named after the file's stem ("report.csv" gives "report"). Reader failures,
    // such as too many rows, are rewrapped with the path.
    return ReadTextWorkbook(DecodeTextFile(bytes), layout, fs::path(path).stem().string(), engine);
  } catch (const office::Error& e) {
    ThrowExcelFailure("The file '" + path + "' cannot be opened. " + e.Description());
  }
}

}  // namespace

WorkbookFormat DetectWorkbookFormat(std::string_view bytes) {
  // These are a ZIP local file header and an empty archive's end record.
  if (bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06"))
    return WorkbookFormat::kOoxml;
  if (office::IsCompoundFile(bytes)) {
    // Encryption streams are checked before workbook streams, because an encrypted package is
    // itself a compound file.
    if (HasStream(bytes, u"EncryptionInfo") || HasStream(bytes, u"EncryptedPackage"))
      return WorkbookFormat::kEncrypted;
    if (HasStream(bytes, u"Workbook") || HasStream(bytes, u"Book")) return WorkbookFormat::kLegacy;
    return WorkbookFormat::kOther;
  }
  // UTF-16 and UTF-32 text contains zero bytes, so only these byte-order marks let it pass as
  // text. Any other file counts as text only without a single zero byte, which also makes an empty
  // file text. The UTF-16 little-endian mark also covers UTF-32 little-endian.
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF") ||
      bytes.starts_with(std::string_view("\0\0\xFE\xFF", 4)) ||
      bytes.find('\0') == std::string_view::npos)
    return WorkbookFormat::kText;
  return WorkbookFormat::kOther;
}

// Any failure to read the file gives false instead of an error.
bool IsLegacyWorkbookFile(const std::string& path) {
  try {
    return DetectWorkbookFormat(ReadFileToOpen(path)) == WorkbookFormat::kLegacy;
  } catch (const office::Error&) {
    return false;
  }
}

bool IsTextWorkbookFile(const std::string& path) {
  try {
    return DetectWorkbookFormat(ReadFileToOpen(path)) == WorkbookFormat::kText;
  } catch (const office::Error&) {
    return false;
  }
}

// Field counts per row as the open would cut them. Text columns are passed empty because they only
// affect conversion, not splitting. Returns none when the file cannot be read or is not text.
std::optional<std::vector<std::size_t>> TextFileRowWidths(
    const std::string& path, const std::vector<int>& one_line_columns) {
  std::string bytes;
  try {
    bytes = ReadFileToOpen(path);
  } catch (const office::Error&) {
    return std::nullopt;
  }
  if (DetectWorkbookFormat(bytes) != WorkbookFormat::kText) return std::nullopt;
  std::vector<std::size_t> widths;
  for (const auto& row :
       SplitFields(DecodeTextFile(bytes), TextFileLayout(path, {}, one_line_columns)))
    widths.push_back(row.size());
  return widths;
}

WorkbookContent LoadWorkbookFile(const std::string& path, CalcEngine& engine,
                                 const office::ConversionSettings& conversion, SaveFormat* format,
                                 const std::vector<int>& text_columns,
                                 const std::vector<int>& one_line_columns) {
  std::string bytes = ReadFileToOpen(path);
  // The reported format stays xlsx unless the file is text, so a converted legacy file is saved
  // back as xlsx.
  if (format) *format = SaveFormat::kXlsx;
  switch (DetectWorkbookFormat(bytes)) {
    case WorkbookFormat::kOoxml:
      break;
    case WorkbookFormat::kLegacy: {
      // On success the converted xlsx bytes replace the file's bytes and fall through to ReadXlsx
      // below. A null result is reported as LibreOffice being absent.
      auto converted = office::ConvertThroughLibreOffice(path, bytes, "xlsx", conversion,
                                                         office::err::kExcelFailure);
      if (!converted) {
        ThrowExcelFailure(
            "The file '" + path +
            "' is an Excel 97-2003 workbook (binary .xls format), which opens only after "
            "conversion, and LibreOffice is not installed. Convert it with: " +
            office::ConversionCommand(path, "xlsx"));
      }
      bytes = std::move(*converted);
      break;
    }
    case WorkbookFormat::kEncrypted:
      ThrowExcelFailure(
          "The file '" + path +
          "' is protected by a password (encrypted) and cannot be opened by this program. Save "
          "it without a password and open it again.");
    case WorkbookFormat::kText: {
      // An OOXML name promises a package: text under it is a damaged or mislabelled file.
      if (HasExtension(path, {".xlsx", ".xlsm", ".xltx", ".xltm"})) ThrowNotAWorkbook(path);
      const bool csv = HasExtension(path, {".csv"});
      if (format) *format = csv ? SaveFormat::kCsv : SaveFormat::kTabText;
      return ReadTextFile(path, bytes, TextFileLayout(path, text_columns, one_line_columns),
                          engine);
    }
    case WorkbookFormat::kOther:
      ThrowNotAWorkbook(path);
  }
  try {
    return ReadXlsx(bytes, engine);
  } catch (const office::Error& e) {
    ThrowExcelFailure("The file '" + path + "' cannot be opened. " + e.Description());
  }
}

WorkbookContent LoadTextLines(const std::string& path, CalcEngine& engine, bool quoted) {
  const std::string bytes = ReadFileToOpen(path);
  if (DetectWorkbookFormat(bytes) != WorkbookFormat::kText) ThrowNotAWorkbook(path);
  // With no separator, each line is one field in column A. `quoted` decides whether a quoted field
  // may span several lines.
  return ReadTextFile(path, bytes, TextLayout{std::nullopt, quoted}, engine);
}

void SaveWorkbookFile(const std::string& path, const WorkbookContent& content, SaveFormat format) {
  // The stored position is clamped into range, so an active_sheet of 5 with three sheets writes
  // position 2. A book with no sheets passes kHostSheet.
  auto active_sheet = [&] {
    const Book& book = *content.book;
    const int at = std::clamp(content.active_sheet, 0, std::max(0, book.SheetCount() - 1));
    return book.SheetCount() > 0 ? book.SheetAt(at).Id() : kHostSheet;
  };
  std::string bytes;
  switch (format) {
    case SaveFormat::kXlsx:
      bytes = WriteXlsx(content);
      break;
    case SaveFormat::kCsv:
      bytes = WriteDelimitedText(content, active_sheet(), ',');
      break;
    case SaveFormat::kTabText:
      bytes = WriteDelimitedText(content, active_sheet(), '\t');
      break;
    case SaveFormat::kHtml:
      bytes = WriteHtmlWorkbook(content, fs::path(path).stem().string());
      break;
  }
  try {
    // Write errors are rethrown with the path added to their description.
    platform::WriteFileAtomically(path, bytes);
  } catch (const office::Error& e) {
    ThrowExcelFailure("Cannot access '" + path + "'. " + e.Description());
  }
}

}  // namespace office::excel
