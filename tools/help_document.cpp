#include "help_document.h"

#include <QFont>
#include <QTextDocument>

#include <fstream>
#include <sstream>

#include "office/render/print_job.h"
#include "office/render/printers.h"
#include "platform/error.h"

namespace tools {

void RenderHelpDocument(const std::string& source_path, const std::string& pdf_path) {
  std::ifstream in(source_path, std::ios::binary);
  if (!in) throw office::Error(office::err::kFileNotFound, "File not found: " + source_path);
  std::ostringstream markdown;
  markdown << in.rdbuf();

  QTextDocument document;
  QFont font("Liberation Serif");
  font.setPointSizeF(11);
  document.setDefaultFont(font);
  document.setMarkdown(QString::fromStdString(markdown.str()));

  office::render::PrintJob job;
  job.printer = office::render::kPdfPrinterName;
  job.pdf_path = pdf_path;
  job.title = "Corvane: the Questerra";
  job.page = {612, 792, 72, 72, 72, 72};
  office::render::Print(document, job);
}

}  // namespace tools
