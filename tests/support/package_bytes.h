// Bytes of hostile packages for tests: XML repeated to any size, packages with parts replaced, and
// archives renamed in place to what libzip refuses to write (an entry named twice).
#pragma once

#include <cassert>
#include <cstddef>
#include <string>
#include <string_view>

#include "office/common/ooxml_package.h"
#include "office/common/zip_package.h"

namespace corvane::testing {

// `count` copies of a piece of XML.
inline std::string Repeated(std::string_view piece, std::size_t count) {
  std::string out;
  out.reserve(piece.size() * count);
  for (std::size_t i = 0; i < count; ++i) out += piece;
  return out;
}

// The package with each of the parts set: replacing the part of that name, or added after the
// others.
inline std::string WithParts(const std::string& package, const office::ZipParts& parts) {
  office::ZipParts all = office::ReadZip(package, 1);
  for (const auto& [name, bytes] : parts) office::ooxml::SetPart(all, name, bytes);
  return office::WriteZip(all, 1);
}

// The archive with every occurrence of the entry name `from` replaced by `to`, of the same length:
// the name stands in the entry's local header and in the central directory, and the entries' data
// is packed, so that nothing else matches.
inline std::string RenameZipEntry(std::string bytes, std::string_view from, std::string_view to) {
  assert(from.size() == to.size() && "a name renamed in place keeps its length");
  for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at))
    bytes.replace(at, from.size(), to);
  return bytes;
}

}  // namespace corvane::testing
