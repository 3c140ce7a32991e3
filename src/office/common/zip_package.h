// ZIP packages in memory, read and written through libzip: the container of the OOXML formats.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace office {

// The entries of a package as (name, bytes), in archive order.
using ZipParts = std::vector<std::pair<std::string, std::string>>;

// The file entries of a ZIP archive, in order (folder entries left out). Throws
// office::Error(error_number) for a damaged archive or one that unpacks to more than limit bytes.
ZipParts ReadZip(std::string_view bytes, long error_number,
                 std::size_t limit = std::size_t{1} << 30);
// A compressed ZIP archive of the parts. Throws office::Error(error_number) when libzip fails.
std::string WriteZip(const ZipParts& parts, long error_number);

}  // namespace office
