// Text files as the program reads and writes them: lines ended by CR LF when written, CR LF or LF
// accepted when read. Written bytes are kept exactly as given (UTF-8 text); read lines are UTF-8,
// each line taken as Windows-1252 when its bytes are not valid UTF-8 (files made on Windows).
#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Every line of the file, without line ends. Throws office::Error 53 when the file does not
// exist or cannot be opened.
std::vector<std::string> ReadTextLines(const std::string& path);

// Replaces the file with these lines, each ended by CR LF. The file is written beside the target
// and renamed over it, so a failure leaves the old file whole. Throws office::Error 76 when the
// folder does not exist, 70 when it cannot be written.
void WriteTextLines(const std::string& path, const std::vector<std::string>& lines);

// Appends these lines, each ended by CR LF, creating the file when it is missing.
// Throws office::Error 76 / 70 as WriteTextLines does.
void AppendTextLines(const std::string& path, const std::vector<std::string>& lines);

// A text file open for writing line by line, as a procedure that prints to a file number does.
// In Output mode the text goes to a temporary file beside the target, which replaces the target
// when the writer is closed or destroyed normally; when it is destroyed by an exception unwinding
// the stack, the target is left as it was. In Append mode text is added to the file as it comes.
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
  std::filesystem::path written_;  // the temporary file in Output mode, else the target
  std::ofstream out_;
  int uncaught_at_open_;
  bool closed_ = false;
};

}  // namespace platform
