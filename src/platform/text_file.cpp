#include "platform/text_file.h"

#include <exception>
#include <system_error>

#include "platform/error.h"
#include "platform/windows1252.h"

namespace platform {
namespace fs = std::filesystem;
namespace {

void CheckFolderOf(const fs::path& target) {
  const fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) {
    throw office::Error(office::err::kPathNotFound, "Path not found: " + folder.string());
  }
}

[[noreturn]] void ThrowNotWritable(const fs::path& path) {
  throw office::Error(office::err::kPermissionDenied, "Permission denied: " + path.string());
}

}  // namespace

std::vector<std::string> ReadTextLines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::error_code ec;
  if (!in || fs::is_directory(path, ec)) {
    throw office::Error(office::err::kFileNotFound, "File not found: " + path);
  }
  std::vector<std::string> lines;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(ToUtf8(line));
  }
  return lines;
}

void WriteTextLines(const std::string& path, const std::vector<std::string>& lines) {
  TextFileWriter writer(path, TextFileWriter::Mode::kOutput);
  for (const auto& line : lines) writer.WriteLine(line);
  writer.Close();
}

void AppendTextLines(const std::string& path, const std::vector<std::string>& lines) {
  TextFileWriter writer(path, TextFileWriter::Mode::kAppend);
  for (const auto& line : lines) writer.WriteLine(line);
  writer.Close();
}

TextFileWriter::TextFileWriter(const std::string& path, Mode mode)
    : target_(path), uncaught_at_open_(std::uncaught_exceptions()) {
  CheckFolderOf(target_);
  if (mode == Mode::kOutput) {
    try {
      replacement_.emplace(target_.string());
    } catch (const office::Error&) {
      ThrowNotWritable(target_);
    }
  } else {
    appended_.open(target_, std::ios::binary | std::ios::app);
    if (!appended_) ThrowNotWritable(target_);
  }
}

TextFileWriter::~TextFileWriter() {
  if (closed_) return;
  if (std::uncaught_exceptions() > uncaught_at_open_) return;  // the new file goes unused
  try {
    Close();
  } catch (const office::Error&) {
    // A destructor cannot report; callers that care call Close() themselves.
  }
}

void TextFileWriter::Write(std::string_view text) {
  if (replacement_) {
    pending_ += text;
  } else {
    appended_.write(text.data(), static_cast<std::streamsize>(text.size()));
  }
}

void TextFileWriter::WriteLine(std::string_view text) {
  Write(text);
  Write("\r\n");
}

void TextFileWriter::Close() {
  if (closed_) return;
  closed_ = true;
  if (!replacement_) {
    appended_.close();
    if (!appended_) ThrowNotWritable(target_);
    return;
  }
  try {
    replacement_->Write(pending_);
    replacement_->Commit();
  } catch (const office::Error&) {
    replacement_.reset();  // removes the new file before the error reaches the caller
    ThrowNotWritable(target_);
  }
}

}  // namespace platform
