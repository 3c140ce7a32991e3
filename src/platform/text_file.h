// Text files as the program reads and writes them: lines ended by CR LF when written, CR LF or LF
// accepted when read. Written bytes are kept exactly as given (UTF-8 text); read lines are UTF-8,
// each line taken as Windows-1252 when its bytes are not valid UTF-8 (files made on Windows).
#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/file_io.h"

namespace platform {

// Every line of the file, without line ends. Throws office::Error 53 when the file does not
// exist or cannot be opened.
std::vector<std::string> ReadTextLines(const std::string& path);

// Replaces the file with these lines, each ended by CR LF. The file is written beside the target
// and renamed over it (platform::AtomicFile), so a failure leaves the old file whole. Throws
// office::Error 76 when the folder does not exist, 70 when it cannot be written.
void WriteTextLines(const std::string& path, const std::vector<std::string>& lines);

// Appends these lines, each ended by CR LF, creating the file when it is missing.
// Throws office::Error 76 / 70 as WriteTextLines does.
void AppendTextLines(const std::string& path, const std::vector<std::string>& lines);

// A text file open for writing line by line, as a procedure that prints to a file number does.
// In Output mode a new file beside the target (platform::AtomicFile) is created when the writer
// opens, and the text is kept until the writer is closed or destroyed normally, when it replaces
// the target; when the writer is destroyed by an exception unwinding the stack, the target is left
// as it was. In Append mode text is added to the file as it comes.
class TextFileWriter {
 public:
  enum class Mode { kOutput, kAppend };

  // Throws office::Error 76 when the folder does not exist, 70 when the file cannot be written.
  TextFileWriter(const std::string& path, Mode mode);
  ~TextFileWriter();
  TextFileWriter(const TextFileWriter&) = delete;
  TextFileWriter& operator=(const TextFileWriter&) = delete;

  void Write(std::string_view text);
  void WriteLine(std::string_view text = {});  // text followed by CR LF
  // Finishes the file. Throws office::Error 70 when it cannot be written.
  void Close();

 private:
  std::filesystem::path target_;
  std::optional<AtomicFile> replacement_;  // Output mode: the new file
  std::string pending_;                    // Output mode: the text it will hold
  std::ofstream appended_;                 // Append mode: the target itself
  int uncaught_at_open_;
  bool closed_ = false;
};

}  // namespace platform
