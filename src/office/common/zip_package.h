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

// What a package may cost to unpack. Each limit is checked as early as it can be: the entry count
// and the sizes the archive declares before anything is unpacked, the bytes and tags while an
// entry is unpacked, so that a refused package never costs the memory it asks for.
struct ZipLimits {
  // The bytes of all entries together, unpacked.
  std::size_t unpacked = std::size_t{1} << 30;
  // The entries (a ZIP archive without its 64-bit extension holds at most this many).
  std::size_t entries = 65'535;
  // The '<' characters of one entry: the tags of an XML part, which bound the nodes parsing it
  // makes (tens of bytes each, so a part of empty elements costs sixteen times its size).
  std::size_t tags_per_entry = 4'000'000;
  // How many times its packed size an entry of at least ratio_from_bytes may unpack to: deflate
  // reaches about 1,000 only on long runs of the same bytes, which real parts and media are not.
  std::size_t ratio = 500;
  std::size_t ratio_from_bytes = std::size_t{16} << 20;
};

// The file entries of a ZIP archive, in order (folder entries left out). Throws
// office::Error(error_number) for a damaged archive, one that names an entry twice, and one over
// the limits (a description saying it is too large).
ZipParts ReadZip(std::string_view bytes, long error_number, const ZipLimits& limits = {});
// A compressed ZIP archive of the parts, every entry dated 1980-01-01 00:00 whenever it is written,
// so that the same parts always give the same bytes. Throws office::Error(error_number) when
// libzip fails.
std::string WriteZip(const ZipParts& parts, long error_number);

}  // namespace office
