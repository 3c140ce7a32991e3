/*
 * Turns the Markdown user guide into a PDF. ShowAngleBracketsAsWritten walks the text once and
 * copies fenced blocks, escapes and code spans unchanged. It escapes each other "<" that
 * IsAutolink rejects. RenderHelpDocument reads the source, passes it through that step, loads it
 * into a QTextDocument and prints it to PDF.
 */
#include "help_document.h"

#include <QFont>
#include <QTextDocument>

#include <fstream>
#include <sstream>

#include "office/render/print_job.h"
#include "office/render/printers.h"
#include "platform/error.h"

namespace tools {

namespace {

// True when a line starts with three backticks or three tildes after at most three spaces; a blank
// or all-space line never counts.
bool IsFence(std::string_view line) {
  const std::size_t indent = line.find_first_not_of(' ');
  if (indent == std::string_view::npos || indent > 3) return false;
  return line.substr(indent).starts_with("```") || line.substr(indent).starts_with("~~~");
}

// Whether text at `at` ("<" ...) is an autolink: "<scheme:...>" or "<name@host>", without blanks.
bool IsAutolink(std::string_view text, std::size_t at) {
  const std::size_t close = text.find('>', at);
  if (close == std::string_view::npos) return false;
  const std::string_view inside = text.substr(at + 1, close - at - 1);
  if (inside.empty() || inside.find_first_of(" \t\r\n<") != std::string_view::npos) return false;
  const std::size_t colon = inside.find(':');
  const bool scheme = colon != std::string_view::npos && colon >= 2 &&
                      inside.substr(0, colon).find_first_not_of(
                          "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789+.-") ==
                          std::string_view::npos;
  return scheme || inside.find('@') != std::string_view::npos;
}

}  // namespace

std::string ShowAngleBracketsAsWritten(std::string_view markdown) {
  std::string out;
  out.reserve(markdown.size());
  bool fenced = false;
  std::size_t line_start = 0;
  for (std::size_t i = 0; i < markdown.size();) {
    // Fences are checked only at a line start. Fence lines and everything between them are copied
    // unchanged, with their newline.
    if (i == line_start) {
      const std::size_t end = markdown.find('\n', i);
      const std::string_view line =
          markdown.substr(i, end == std::string_view::npos ? end : end - i);
      // Toggling comes first, so a closing fence sets fenced to false and is still copied by the
      // second IsFence test.
      if (IsFence(line)) fenced = !fenced;
      if (fenced || IsFence(line)) {
        out += line;
        i += line.size();
        if (i < markdown.size()) out += markdown[i++];
        line_start = i;
        continue;
      }
    }
    const char c = markdown[i];
    if (c == '\n') {
      out += c;
      line_start = ++i;
    } else if (c == '\\' && i + 1 < markdown.size() && markdown[i + 1] != '\n') {
      out += markdown.substr(i, 2);
      i += 2;
    } else if (c == '`') {
      // A code span shows its text as written already; an unclosed run of backticks is text.
      const std::size_t run = markdown.find_first_not_of('`', i) - i;
      const std::string ticks(run, '`');
      std::size_t close = markdown.find(ticks, i + run);
      // A closing run must be exactly as long as the opening one. In "``a`b``" the lone inner tick
      // is skipped and the span ends at the final "``".
      while (close != std::string_view::npos && close + run < markdown.size() &&
             markdown[close + run] == '`') {
        close = markdown.find(ticks, markdown.find_first_not_of('`', close));
      }
      const std::size_t end = close == std::string_view::npos ? i + run : close + run;
      out += markdown.substr(i, end - i);
      i = end;
    } else if (c == '<' && !IsAutolink(markdown, i)) {
      out += "\\<";
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

void RenderHelpDocument(const std::string& source_path, const std::string& pdf_path) {
  std::ifstream in(source_path, std::ios::binary);
  if (!in) throw office::Error(office::err::kFileNotFound, "File not found: " + source_path);
  std::ostringstream markdown;
  markdown << in.rdbuf();

  QTextDocument document;
  QFont font("Liberation Serif");
  font.setPointSizeF(11);
  document.setDefaultFont(font);
  document.setMarkdown(QString::fromStdString(ShowAngleBracketsAsWritten(markdown.str())));

  office::render::PrintJob job;
  job.printer = office::render::kPdfPrinterName;
  job.pdf_path = pdf_path;
  job.title = "Corvane: the Questerra";
  // Sizes are in points: 612 x 792 is 8.5 x 11 inches and 72 is one inch.
  job.page = {612, 792, 72, 72, 72, 72};
  office::render::Print(document, job);
}

}  // namespace tools
