// Reading back what the PDF printer wrote, with poppler's command-line tools, and the Qt
// application that rendering needs.
#pragma once

#include <QApplication>

#include <array>
#include <cstdio>
#include <memory>
#include <string>

namespace office::render::testing {

// What a command prints on its standard output.
inline std::string CommandOutput(const std::string& command) {
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  std::string out;
  std::array<char, 4096> buffer;
  while (pipe && fgets(buffer.data(), buffer.size(), pipe.get())) out += buffer.data();
  return out;
}

// The PDF's text as pdftotext reads it (layout kept), pages separated by form feeds.
inline std::string PdfText(const std::string& pdf) {
  return CommandOutput("pdftotext -layout '" + pdf + "' -");
}

// pdfinfo's report: page count, page size, ...
inline std::string PdfInfo(const std::string& pdf) {
  return CommandOutput("pdfinfo '" + pdf + "'");
}

// Creates the test program's QApplication once.
inline void EnsureApplication() {
  static int argc = 1;
  static char name[] = "office_render_tests";
  static char* argv[] = {name, nullptr};
  if (!QApplication::instance()) new QApplication(argc, argv);
}

}  // namespace office::render::testing
