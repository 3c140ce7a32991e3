// Telling a file's format from its content, opening Word's legacy binary format through
// LibreOffice, and writing files so that a failed save leaves the old file as it was.
#pragma once

#include <string>
#include <string_view>

#include "office/common/legacy_conversion.h"
#include "office/word/model/document_model.h"
#include "platform/file_io.h"

namespace office::word {

enum class FileFormat {
  kOoxml,          // a ZIP package (.docx content, whatever the name says)
  kLegacyWord,     // an OLE compound file holding a WordDocument stream (.doc from Word 97-2003)
  kOtherCompound,  // an OLE compound file of something else (a workbook, an encrypted package)
  kRtf,
  kHtml,
  kText,
  kUnknown,
};

// The format of a file from its first bytes (the whole file for compound files).
FileFormat DetectFileFormat(std::string_view bytes);
// How a message names a format ("Rich Text Format (RTF)").
std::string DescribeFileFormat(FileFormat format);

using office::ConversionSettings;

// The command line that converts a legacy file next to itself, for messages.
std::string ConversionCommand(const std::string& path);

// Reads a document file, deciding its format by its content: OOXML is read; a legacy Word file is
// converted through LibreOffice when soffice is found, else refused. Throws office::Error:
// kDocumentNotFound (5174) when there is no such file, kPermissionDenied when it cannot be read,
// err::kFileCorrupt (5792) for a damaged package, a refused or failed conversion, or any other
// format, with a description naming the file (and its format, or the converting command).
DocumentModel LoadDocumentFile(const std::string& path, const ConversionSettings& settings);

// Saves go through a new file renamed into place (platform/file_io.h).
using platform::WriteFileAtomically;

}  // namespace office::word
