#include "office/common/zip_package.h"

#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>
#include <unordered_set>

#include "platform/error.h"

namespace office {

namespace {
// zlib's level for saved packages: its highest (libzip's default) takes more than twice the time
// of this one for files a few per cent smaller.
constexpr zip_uint32_t kDeflateLevel = 6;
// The time every saved entry carries, 1980-01-01 00:00 in the archive's DOS form (the earliest it
// holds), as office programs write it: two saves of the same content are the same bytes.
constexpr zip_uint16_t kEntryDosTime = 0;
constexpr zip_uint16_t kEntryDosDate = 1 << 5 | 1;  // month 1, day 1 of year 0 (1980)

// How many of the bytes are `target`: a word of eight at a time, the matches of each byte place
// summed in that place for up to 255 words before they are added up.
std::size_t CountByte(std::string_view bytes, char target) {
  constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
  constexpr std::uint64_t kLow7 = 0x7F7F7F7F7F7F7F7FULL;
  constexpr std::uint64_t kLanes16 = 0x00FF00FF00FF00FFULL;
  const std::uint64_t pattern = kOnes * static_cast<std::uint8_t>(target);
  std::size_t count = 0;
  std::size_t i = 0;
  while (bytes.size() - i >= 8) {
    const std::size_t end = i + 8 * std::min<std::size_t>((bytes.size() - i) / 8, 255);
    std::uint64_t places = 0;
    for (; i < end; i += 8) {
      std::uint64_t word;
      std::memcpy(&word, bytes.data() + i, sizeof word);
      const std::uint64_t x = word ^ pattern;  // a zero byte where the byte matches
      const std::uint64_t nonzero = ((x & kLow7) + kLow7) | x;  // high bit: the byte is not 0
      places += (~nonzero >> 7) & kOnes;
    }
    const std::uint64_t pairs = (places & kLanes16) + ((places >> 8) & kLanes16);
    count += static_cast<std::size_t>((pairs * 0x0001000100010001ULL) >> 48);
  }
  for (; i < bytes.size(); ++i) count += bytes[i] == target;
  return count;
}
}  // namespace

ZipParts ReadZip(std::string_view bytes, long error_number, const ZipLimits& limits) {
  auto Corrupt = [error_number](const std::string& what) { throw Error(error_number, what); };
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* source = zip_source_buffer_create(bytes.data(), bytes.size(), 0, &error);
  if (!source) {
    zip_error_fini(&error);
    Corrupt("the ZIP container cannot be read");
  }
  zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
  if (!archive) {
    std::string what = zip_error_strerror(&error);
    zip_source_free(source);
    zip_error_fini(&error);
    Corrupt("it is no valid ZIP package (" + what + ")");
  }
  zip_error_fini(&error);
  std::unique_ptr<zip_t, void (*)(zip_t*)> guard(archive, [](zip_t* z) { zip_discard(z); });
  const auto count =
      static_cast<zip_uint64_t>(std::max<zip_int64_t>(0, zip_get_num_entries(archive, 0)));
  if (count > limits.entries) {
    Corrupt("the package holds " + std::to_string(count) + " entries, more than the " +
            std::to_string(limits.entries) + " a package may hold: it is too large to open");
  }

  // What the archive declares, checked before anything is unpacked.
  struct Entry {
    zip_uint64_t index;
    std::string name;
    std::size_t size;
  };
  std::vector<Entry> entries;
  std::unordered_set<std::string> names;
  std::size_t declared = 0;
  for (zip_uint64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive, i, ZIP_FL_ENC_RAW);
    if (!name) Corrupt("an entry of the ZIP package has no name");
    std::string entry_name = name;
    if (entry_name.empty() || entry_name.back() == '/') continue;  // a folder entry
    // The readers would use the first entry of a name and the writers keep only one, so an edit
    // could land in the copy that is dropped.
    if (!names.insert(entry_name).second)
      Corrupt("the package names the entry " + entry_name + " twice");
    zip_stat_t st;
    if (zip_stat_index(archive, i, ZIP_FL_ENC_RAW, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
      Corrupt("the entry " + entry_name + " cannot be unpacked");
    const bool packed_known = (st.valid & ZIP_STAT_COMP_SIZE) != 0;
    if (st.size >= limits.ratio_from_bytes && packed_known &&
        st.size / limits.ratio > st.comp_size) {
      Corrupt("the entry " + entry_name + " unpacks to more than " + std::to_string(limits.ratio) +
              " times its packed size: it is too large to open");
    }
    declared += std::min<zip_uint64_t>(st.size, limits.unpacked + 1);
    if (declared > limits.unpacked)
      Corrupt("the package unpacks to more than " + std::to_string(limits.unpacked) +
              " bytes: it is too large to open");
    entries.push_back({i, std::move(entry_name), static_cast<std::size_t>(st.size)});
  }

  ZipParts parts;
  std::vector<char> buffer(1 << 16);
  for (Entry& entry : entries) {
    zip_file_t* file = zip_fopen_index(archive, entry.index, 0);
    if (!file) Corrupt("the entry " + entry.name + " cannot be unpacked");
    std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file_guard(file, zip_fclose);
    std::string data;
    data.reserve(entry.size);
    std::size_t tags = 0;
    while (true) {
      const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
      if (got < 0) Corrupt("the entry " + entry.name + " is damaged");
      if (got == 0) break;
      const auto n = static_cast<std::size_t>(got);
      // Checked as the bytes come: the declared sizes were within the limit, so the bytes are too.
      if (data.size() + n > entry.size)
        Corrupt("the entry " + entry.name + " is damaged: it unpacks to more than it declares");
      tags += CountByte({buffer.data(), n}, '<');
      if (tags > limits.tags_per_entry) {
        Corrupt("the entry " + entry.name + " holds more than " +
                std::to_string(limits.tags_per_entry) + " XML tags: it is too large to open");
      }
      data.append(buffer.data(), n);
    }
    parts.emplace_back(std::move(entry.name), std::move(data));
  }
  return parts;
}
std::string WriteZip(const ZipParts& parts, long error_number) {
  auto Corrupt = [error_number](const std::string& what) { throw Error(error_number, what); };
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
  if (!target) Corrupt("libzip cannot make a buffer");
  zip_source_keep(target);
  zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
  zip_error_fini(&error);
  if (!archive) {
    zip_source_free(target);
    Corrupt("libzip cannot make an archive");
  }
  bool ok = true;
  for (const auto& [name, data] : parts) {
    zip_source_t* s = zip_source_buffer(archive, data.data(), data.size(), 0);
    const zip_int64_t index =
        s ? zip_file_add(archive, name.c_str(), s, ZIP_FL_ENC_GUESS | ZIP_FL_OVERWRITE) : -1;
    if (index < 0) {
      if (s) zip_source_free(s);
      ok = false;
      break;
    }
    if (zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE,
                                 kDeflateLevel) < 0 ||
        zip_file_set_dostime(archive, static_cast<zip_uint64_t>(index), kEntryDosTime,
                             kEntryDosDate, 0) < 0) {
      ok = false;
      break;
    }
  }
  if (!ok || zip_close(archive) < 0) {
    zip_discard(archive);
    zip_source_free(target);
    Corrupt("libzip cannot write the archive");
  }
  std::string out;
  zip_stat_t st;
  if (zip_source_stat(target, &st) < 0 || zip_source_open(target) < 0) {
    zip_source_free(target);
    Corrupt("libzip cannot read back the archive");
  }
  out.resize(static_cast<std::size_t>(st.size));
  const zip_int64_t got = zip_source_read(target, out.data(), out.size());
  zip_source_close(target);
  zip_source_free(target);
  if (got < 0 || static_cast<std::size_t>(got) != out.size()) Corrupt("libzip lost the archive");
  return out;
}

}  // namespace office
