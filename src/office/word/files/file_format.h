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

// The bytes of a document file, read once, and only after the path is known to lead to a regular
// file no larger than a document gets. Throws office::Error naming the file: kDocumentNotFound
// (5174) when there is no such file or it is none (a folder, a FIFO, a device: the message says
// it is not a regular file), kFileCorrupt
// (5792) when it is too large, kPermissionDenied when it cannot be read.
std::string ReadDocumentFile(const std::string& path);

// The document in the bytes of the file at path (as ReadDocumentFile gives them), its format
// decided by their content: OOXML is read; a legacy Word file is converted through LibreOffice
// when soffice is found, else refused. Throws office::Error err::kFileCorrupt (5792) for a
// damaged package, a refused or failed conversion, or any other format, with a description
// naming the file (and its format, or the converting command).
DocumentModel LoadDocumentBytes(const std::string& path, std::string_view bytes,
                                const ConversionSettings& settings);

// Reads a document file: LoadDocumentBytes of ReadDocumentFile, with the failures of both.
DocumentModel LoadDocumentFile(const std::string& path, const ConversionSettings& settings);

// Saves go through a new file renamed into place (platform/file_io.h).
using platform::WriteFileAtomically;

}  // namespace office::word
