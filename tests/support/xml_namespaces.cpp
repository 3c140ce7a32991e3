/*
 * Reads XML text with Qt's QXmlStreamReader in namespace-aware mode, apart from the engines' own
 * readers. NamespaceFault and NamespacesOf each build their own reader over the text.
 * PackageNamespaceFaults unzips a package with ReadZip and runs NamespaceFault over each part
 * whose name ends in .xml or .rels, keeping only the parts that report a fault.
 */
#include "support/xml_namespaces.h"

#include <QXmlStreamReader>

#include <algorithm>

#include "office/common/zip_package.h"

namespace corvane::testing {

std::string NamespaceFault(const std::string& xml) {
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  reader.setNamespaceProcessing(true);
  while (!reader.atEnd()) reader.readNext();
  if (!reader.hasError()) return "";
  return reader.errorString().toStdString() + " at line " + std::to_string(reader.lineNumber()) +
         ", column " + std::to_string(reader.columnNumber());
}

std::vector<std::string> NamespacesOf(const std::string& xml, const std::string& local_name) {
  QXmlStreamReader reader(QByteArray::fromStdString(xml));
  reader.setNamespaceProcessing(true);
  std::vector<std::string> out;
  while (!reader.atEnd()) {
    if (reader.readNext() != QXmlStreamReader::StartElement) continue;
    if (reader.name().toString().toStdString() != local_name) continue;
    std::string uri = reader.namespaceUri().toString().toStdString();
    if (std::find(out.begin(), out.end(), uri) == out.end()) out.push_back(std::move(uri));
  }
  // A text that fails partway gives no namespaces at all, not the ones met before the fault.
  if (reader.hasError()) return {};
  return out;
}

std::vector<std::string> PackageNamespaceFaults(const std::string& package) {
  std::vector<std::string> faults;
  for (const auto& [name, bytes] : office::ReadZip(package, 1)) {
    if (!name.ends_with(".xml") && !name.ends_with(".rels")) continue;
    if (std::string fault = NamespaceFault(bytes); !fault.empty())
      faults.push_back(name + ": " + fault);
  }
  return faults;
}

}  // namespace corvane::testing
