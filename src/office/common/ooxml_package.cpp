#include "office/common/ooxml_package.h"

#include <vector>

#include "office/common/ooxml_content_types.h"
#include "office/common/ooxml_relationships.h"

namespace office::ooxml {

const std::string* FindPart(const ZipParts& parts, std::string_view name) {
  for (const auto& [part, bytes] : parts)
    if (part == name) return &bytes;
  return nullptr;
}

void SetPart(ZipParts& parts, std::string_view name, std::string bytes) {
  for (auto& [part, old] : parts) {
    if (part == name) {
      old = std::move(bytes);
      return;
    }
  }
  parts.emplace_back(std::string(name), std::move(bytes));
}

std::string UnreadableStructurePart(const ZipParts& parts,
                                    std::initializer_list<std::string_view> sources) {
  if (FindPart(parts, kContentTypesPart) && !ContentTypes::Read(parts).Loaded())
    return std::string(kContentTypesPart);
  for (std::string_view source : sources) {
    const std::string rels = RelsPartName(source);
    if (FindPart(parts, rels) && !Relationships::Read(parts, source).Loaded()) return rels;
  }
  return "";
}

std::string FolderOf(std::string_view part) {
  const std::size_t slash = part.rfind('/');
  return slash == std::string_view::npos ? std::string() : std::string(part.substr(0, slash + 1));
}

std::string ResolveTarget(std::string_view source, std::string_view target) {
  const std::string path = target.starts_with('/') ? std::string(target.substr(1))
                                                   : FolderOf(source) + std::string(target);
  std::vector<std::string_view> segments;
  const std::string_view text = path;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('/', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view segment = text.substr(start, end - start);
    if (segment == "..") {
      if (!segments.empty()) segments.pop_back();
    } else if (!segment.empty() && segment != ".") {
      segments.push_back(segment);
    }
    start = end + 1;
  }
  std::string out;
  for (const std::string_view s : segments) {
    if (!out.empty()) out += '/';
    out += s;
  }
  return out;
}

std::string RelsPartName(std::string_view part) {
  const std::string folder = FolderOf(part);
  return folder + "_rels/" + std::string(part.substr(folder.size())) + ".rels";
}

}  // namespace office::ooxml
