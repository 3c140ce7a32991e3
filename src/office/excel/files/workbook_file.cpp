#include "office/excel/files/workbook_file.h"

#include <filesystem>

#include "office/excel/calc/failures.h"
#include "office/excel/files/xlsx_reader.h"
#include "office/excel/files/xlsx_writer.h"
#include "platform/error.h"
#include "platform/file_io.h"

namespace office::excel {

namespace fs = std::filesystem;
namespace {

constexpr std::uintmax_t kMaxFileSize = std::uintmax_t{512} << 20;

bool HasStream(std::string_view bytes, std::u16string_view name) {
  std::string utf16;
  for (char16_t c : name) {
    utf16 += static_cast<char>(c & 0xff);
    utf16 += static_cast<char>(c >> 8);
  }
  return bytes.find(utf16) != std::string_view::npos;
}

}  // namespace

WorkbookFormat DetectWorkbookFormat(std::string_view bytes) {
  if (bytes.starts_with("PK\x03\x04") || bytes.starts_with("PK\x05\x06"))
    return WorkbookFormat::kOoxml;
  if (office::IsCompoundFile(bytes)) {
    if (HasStream(bytes, u"EncryptionInfo") || HasStream(bytes, u"EncryptedPackage"))
      return WorkbookFormat::kEncrypted;
    if (HasStream(bytes, u"Workbook") || HasStream(bytes, u"Book")) return WorkbookFormat::kLegacy;
  }
  return WorkbookFormat::kOther;
}

WorkbookContent LoadWorkbookFile(const std::string& path, CalcEngine& engine,
                                 const office::ConversionSettings& conversion) {
  std::error_code ec;
  if (!fs::is_regular_file(path, ec)) {
    ThrowExcelFailure(
        "'" + path +
        "' could not be found. Check the spelling of the file name, and verify that the file "
        "location is correct.");
  }
  if (fs::file_size(path, ec) > kMaxFileSize)
    ThrowExcelFailure("The file '" + path + "' is too large to be a workbook this program opens.");
  std::string bytes;
  try {
    bytes = platform::ReadWholeFile(path);
  } catch (const office::Error&) {
    ThrowExcelFailure("The file '" + path + "' cannot be read: permission denied.");
  }
  switch (DetectWorkbookFormat(bytes)) {
    case WorkbookFormat::kOoxml:
      break;
    case WorkbookFormat::kLegacy: {
      auto converted =
          office::ConvertThroughLibreOffice(path, "xlsx", conversion, office::err::kExcelFailure);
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
    case WorkbookFormat::kOther:
      ThrowExcelFailure(
          "Excel cannot open the file '" + path +
          "' because the file format or file extension is not valid. Verify that the file has "
          "not been corrupted and that the file extension matches the format of the file.");
  }
  try {
    return ReadXlsx(bytes, engine);
  } catch (const office::Error& e) {
    ThrowExcelFailure("The file '" + path + "' cannot be opened. " + e.Description());
  }
}

void SaveWorkbookFile(const std::string& path, const WorkbookContent& content) {
  const std::string bytes = WriteXlsx(content);
  try {
    platform::WriteFileAtomically(path, bytes);
  } catch (const office::Error& e) {
    ThrowExcelFailure("Cannot access '" + path + "'. " + e.Description());
  }
}

}  // namespace office::excel
