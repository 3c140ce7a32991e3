// OOXML packages as their parts: finding and setting parts by name, and the names themselves
// (a part's folder, relationship targets resolved to part names, the relationships part of a part).
// Part names are written without the leading "/" ("word/document.xml"), as the ZIP entries are.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "office/common/zip_package.h"

namespace office::ooxml {

// The name of the part that declares the content types of the others.
inline constexpr std::string_view kContentTypesPart = "[Content_Types].xml";

// The bytes of a part, or null when the package has none of that name (the first of that name
// when the archive repeats it).
const std::string* FindPart(const ZipParts& parts, std::string_view name);
// Replaces the bytes of the first part of that name, or appends the part when there is none.
void SetPart(ZipParts& parts, std::string_view name, std::string bytes);

// The first of the parts that say what a package holds (its content types part, and the
// relationships parts of the parts `sources` names, "" for the package's own) that is there but
// cannot be read, or "" when all can. A save writes those parts anew from what was read, so one
// that could not be read would lose every declaration it held.
std::string UnreadableStructurePart(const ZipParts& parts,
                                    std::initializer_list<std::string_view> sources);

// The folder of a part with its trailing slash ("word/" for "word/document.xml"); "" at the root.
std::string FolderOf(std::string_view part);
// A relationship target as a part name: relative to the folder of the part `source` ("" for the
// package itself), or to the root when it starts with "/"; "." and ".." folded, ".." at the root
// dropped ("xl/worksheets/../media/a.png" -> "xl/media/a.png").
std::string ResolveTarget(std::string_view source, std::string_view target);
// The relationships part of a part ("word/_rels/document.xml.rels"; "_rels/.rels" for "").
std::string RelsPartName(std::string_view part);

}  // namespace office::ooxml
