/*
 * Turns a document path into a DocumentModel. ReadDocumentFile reads the bytes once, capped at
 * kMaxFileSize, and turns each refusal into an office::Error naming the path. LoadDocumentBytes
 * works out the format from the bytes alone, so a file's extension never counts. A legacy Word
 * file is first turned into .docx bytes through LibreOffice. Package bytes go to ReadDocx, whose
 * errors are rethrown with the path added, and every other format is refused with its name from
 * DescribeFileFormat.
 */
#include "office/word/files/file_format.h"

#include "office/common/legacy_conversion.h"
#include "office/word/files/docx_reader.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/file_io.h"

namespace office::word {
namespace {

// A testbank document with its pictures is a few megabytes: a larger file is refused before it
// is read.
constexpr std::size_t kMaxFileSize = std::size_t{64} << 20;

bool StartsWith(std::string_view bytes, std::string_view prefix) {
  return bytes.size() >= prefix.size() && bytes.substr(0, prefix.size()) == prefix;
}

// Converts a legacy Word file to .docx bytes through LibreOffice.
std::string ConvertLegacy(const std::string& path, std::string_view bytes,
                          const ConversionSettings& settings) {
  // An empty optional is taken to mean LibreOffice is missing, and the message gives the command
  // that converts the file by hand.
  std::optional<std::string> converted =
      ConvertThroughLibreOffice(path, bytes, "docx", settings, err::kFileCorrupt);
  if (!converted) {
    throw Error(err::kFileCorrupt,
                "The file " + path +
                    " is a Word 97-2003 document (binary .doc format), which opens only "
                    "after conversion, and LibreOffice is not installed. Convert it with: " +
                    ConversionCommand(path));
  }
  return std::move(*converted);
}

}  // namespace

FileFormat DetectFileFormat(std::string_view bytes) {
  // The first is a ZIP local file header; the second is an end-of-central-directory record, which
  // starts an empty archive.
  if (StartsWith(bytes, "PK\x03\x04") || StartsWith(bytes, "PK\x05\x06")) return FileFormat::kOoxml;
  // This is the OLE compound file signature. Stream names sit in UTF-16LE directory entries
  // anywhere in the file, so the whole buffer is searched, not just its head.
  if (StartsWith(bytes, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1")) {
    static constexpr char kWordStream[] = "W\0o\0r\0d\0D\0o\0c\0u\0m\0e\0n\0t\0";
    // Subtracting one drops only the literal's implicit terminator and keeps the explicit trailing
    // zero, the high byte of 't'. That gives 12 characters times 2, or 24 bytes.
    const std::string_view name(kWordStream, sizeof kWordStream - 1);
    return bytes.find(name) != std::string_view::npos ? FileFormat::kLegacyWord
                                                      : FileFormat::kOtherCompound;
  }
  // Only the first 512 bytes decide the remaining formats. A UTF-8 byte order mark is skipped so
  // that it does not hide "{\rtf" or "<html".
  std::string_view head = bytes.substr(0, 512);
  if (StartsWith(head, "\xEF\xBB\xBF")) head.remove_prefix(3);
  if (StartsWith(head, "{\\rtf")) return FileFormat::kRtf;
  // HTML is matched without regard to case after leading blanks, so " <!DOCTYPE html>" counts.
  const std::string lower = platform::AsciiLower(head);
  const auto first = lower.find_first_not_of(" \t\r\n");
  if (first != std::string::npos &&
      (lower.compare(first, 5, "<html") == 0 || lower.compare(first, 9, "<!doctype") == 0)) {
    return FileFormat::kHtml;
  }
  // Any C0 control other than 0x09 to 0x0D, such as a NUL byte, marks the head as binary. Empty
  // input falls through to kText.
  for (unsigned char c : head) {
    if (c < 0x09 || (c > 0x0D && c < 0x20)) return FileFormat::kUnknown;
  }
  return FileFormat::kText;
}

std::string DescribeFileFormat(FileFormat format) {
  switch (format) {
    case FileFormat::kOoxml:
      return "a Word document (OOXML)";
    case FileFormat::kLegacyWord:
      return "a Word 97-2003 document";
    case FileFormat::kOtherCompound:
      return "an OLE compound file that holds no Word document (an Excel workbook or an encrypted "
             "document)";
    case FileFormat::kRtf:
      return "a Rich Text Format (RTF) file";
    case FileFormat::kHtml:
      return "a web page (HTML)";
    case FileFormat::kText:
      return "a plain text file";
    case FileFormat::kUnknown:
      return "in no format this program reads";
  }
  // This is reached only for a value outside the enumeration.
  return "";
}

std::string ConversionCommand(const std::string& path) {
  return office::ConversionCommand(path, "docx");
}

std::string ReadDocumentFile(const std::string& path) {
  platform::RegularFile file = platform::ReadRegularFile(path, kMaxFileSize);
  switch (file.refusal) {
    case platform::RegularFile::Refusal::kNone:
      break;
    case platform::RegularFile::Refusal::kMissing:
      throw Error(
          office::err::kDocumentNotFound,
          "Sorry, we couldn't find your file. Was it moved, renamed, or deleted?\n(" + path + ")");
    case platform::RegularFile::Refusal::kNotAFile:
      throw Error(office::err::kDocumentNotFound,
                  "The file " + path +
                      " is not a regular file (it is a folder, a device or a pipe), so it cannot "
                      "be opened as a document.");
    case platform::RegularFile::Refusal::kTooLarge:
      throw Error(err::kFileCorrupt,
                  "The file " + path + " is too large to be a document this program opens.");
    case platform::RegularFile::Refusal::kUnreadable:
      throw Error(err::kPermissionDenied,
                  "Permission denied: the file " + path + " cannot be read.");
  }
  return std::move(file.bytes);
}

DocumentModel LoadDocumentBytes(const std::string& path, std::string_view bytes,
                                const ConversionSettings& settings) {
  const FileFormat format = DetectFileFormat(bytes);
  // converted owns the .docx bytes that the view bytes points at after conversion, so it must
  // outlive the call to ReadDocx.
  std::string converted;
  if (format == FileFormat::kLegacyWord) {
    converted = ConvertLegacy(path, bytes, settings);
    bytes = converted;
  }
  if (format == FileFormat::kOoxml || format == FileFormat::kLegacyWord) {
    try {
      return ReadDocx(bytes);
    } catch (const Error& e) {
      // The error number is kept so callers can still tell the kind of failure, and only the
      // wording changes.
      const char* how = e.Number() == err::kFileCorrupt ? " is damaged and cannot be opened: "
                                                        : " cannot be opened: ";
      throw Error(e.Number(), "The file " + path + how + e.Description() + ".");
    }
  }
  throw Error(err::kFileCorrupt, "The file " + path +
                                     " cannot be opened as a Word document: it is " +
                                     DescribeFileFormat(format) + ".");
}

DocumentModel LoadDocumentFile(const std::string& path, const ConversionSettings& settings) {
  return LoadDocumentBytes(path, ReadDocumentFile(path), settings);
}

}  // namespace office::word
