#include "office/common/zip_package.h"

#include <zip.h>

#include <memory>

#include "platform/error.h"

namespace office {

namespace {
// zlib's level for saved packages: its highest (libzip's default) takes more than twice the time
// of this one for files a few per cent smaller.
constexpr zip_uint32_t kDeflateLevel = 6;
}  // namespace

ZipParts ReadZip(std::string_view bytes, long error_number, std::size_t limit) {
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
  ZipParts parts;
  std::size_t total = 0;
  const zip_int64_t count = zip_get_num_entries(archive, 0);
  std::vector<char> buffer(1 << 16);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(archive, static_cast<zip_uint64_t>(i), ZIP_FL_ENC_RAW);
    if (!name) Corrupt("an entry of the ZIP package has no name");
    std::string entry_name = name;
    if (entry_name.empty() || entry_name.back() == '/') continue;  // a folder entry
    zip_file_t* file = zip_fopen_index(archive, static_cast<zip_uint64_t>(i), 0);
    if (!file) Corrupt("the entry " + entry_name + " cannot be unpacked");
    std::string data;
    while (true) {
      const zip_int64_t got = zip_fread(file, buffer.data(), buffer.size());
      if (got < 0) {
        zip_fclose(file);
        Corrupt("the entry " + entry_name + " is damaged");
      }
      if (got == 0) break;
      total += static_cast<std::size_t>(got);
      if (total > limit) {
        zip_fclose(file);
        Corrupt("the package unpacks to more than " + std::to_string(limit) + " bytes");
      }
      data.append(buffer.data(), static_cast<std::size_t>(got));
    }
    zip_fclose(file);
    parts.emplace_back(std::move(entry_name), std::move(data));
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
                                 kDeflateLevel) < 0) {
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
