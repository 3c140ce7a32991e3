// ZIP packages: what ReadZip gives back of small archives made here with libzip, the limit on how
// much a package may unpack to, and damaged archives.
#include "office/common/zip_package.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/error.h"

namespace office {
namespace {

constexpr long kErrorNumber = 5792;  // any number: ReadZip throws the one it is given

// One entry of an archive made for a test; a name ending in "/" is a folder entry.
struct Entry {
  std::string name;
  std::string data;
  bool stored = false;  // kept uncompressed, so that its bytes can be found in the archive
};

// The bytes of a ZIP archive of the entries, made with libzip.
std::string MakeZip(const std::vector<Entry>& entries) {
  zip_error_t error;
  zip_error_init(&error);
  zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
  zip_source_keep(buffer);
  zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
  zip_error_fini(&error);
  if (!archive) throw std::runtime_error("libzip cannot make an archive");
  for (const Entry& e : entries) {
    if (e.name.ends_with('/')) {
      zip_dir_add(archive, e.name.substr(0, e.name.size() - 1).c_str(), ZIP_FL_ENC_UTF_8);
      continue;
    }
    zip_source_t* data = zip_source_buffer(archive, e.data.data(), e.data.size(), 0);
    const zip_int64_t index = zip_file_add(archive, e.name.c_str(), data, ZIP_FL_ENC_UTF_8);
    if (index < 0) throw std::runtime_error("libzip cannot add " + e.name);
    if (e.stored)
      zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_STORE, 0);
  }
  if (zip_close(archive) < 0) throw std::runtime_error("libzip cannot write the archive");
  zip_stat_t st;
  zip_source_stat(buffer, &st);
  std::string bytes(static_cast<std::size_t>(st.size), '\0');
  zip_source_open(buffer);
  zip_source_read(buffer, bytes.data(), bytes.size());
  zip_source_close(buffer);
  zip_source_free(buffer);
  return bytes;
}

// An archive whose one stored entry has a byte changed, so that its checksum no longer matches.
std::string DamagedZip() {
  std::string bytes = MakeZip({{"word/document.xml", "<w:document>intact</w:document>", true}});
  bytes[bytes.find("intact")] = 'I';
  return bytes;
}

TEST(ReadZip, PartsLimitsAndDamage) {
  struct Case {
    const char* name;
    std::string bytes;
    std::size_t limit;
    std::optional<ZipParts> parts;  // nullopt: ReadZip must throw, naming `why`
    std::string why;
  };
  const std::string half(50, 'a');
  const Case cases[] = {
      {"entries in archive order, folder entries left out",
       MakeZip({{"[Content_Types].xml", "types"},
                {"word/", ""},
                {"word/document.xml", "doc"},
                {"empty.xml", ""}}),
       1000,
       ZipParts{{"[Content_Types].xml", "types"}, {"word/document.xml", "doc"}, {"empty.xml", ""}},
       ""},
      {"unpacking to exactly the limit", MakeZip({{"a", half}, {"b", half}}), 100,
       ZipParts{{"a", half}, {"b", half}}, ""},
      {"unpacking to one byte over the limit, over two entries",
       MakeZip({{"a", half}, {"b", half}}), 99, std::nullopt, "more than 99 bytes"},
      {"a small archive that unpacks to a megabyte",
       MakeZip({{"bomb", std::string(1 << 20, '\0')}}), std::size_t{1} << 16, std::nullopt,
       "more than 65536 bytes"},
      {"bytes that are no archive", "PK but not a ZIP at all", 1000, std::nullopt, "no valid ZIP"},
      {"an entry whose checksum does not match", DamagedZip(), 1000, std::nullopt,
       "word/document.xml"},
  };
  for (const Case& c : cases) {
    try {
      const ZipParts parts = ReadZip(c.bytes, kErrorNumber, c.limit);
      ASSERT_TRUE(c.parts) << c.name << ": read without an error";
      EXPECT_EQ(parts, *c.parts) << c.name;
    } catch (const Error& e) {
      ASSERT_FALSE(c.parts) << c.name << ": " << e.Description();
      EXPECT_EQ(e.Number(), kErrorNumber) << c.name;
      EXPECT_NE(e.Description().find(c.why), std::string::npos)
          << c.name << ": " << e.Description();
    }
  }
}

// Saving deflates at zlib's normal level: the highest takes more than twice the time for files
// a few per cent smaller. The local header of an entry names the level in bits 1 and 2 of its
// flags (0 normal, 1 maximum, 2 fast, 3 super fast).
TEST(WriteZip, DeflatesAtTheNormalLevel) {
  std::string xml;
  for (int i = 0; i < 2000; ++i)
    xml += "<c r=\"A" + std::to_string(i) + "\"><v>" + std::to_string(i * 7) + "</v></c>";
  const std::string bytes = WriteZip({{"xl/worksheets/sheet1.xml", xml}}, kErrorNumber);
  ASSERT_EQ(bytes.compare(0, 4, "PK\x03\x04"), 0);
  const auto field = [&](std::size_t at) {
    return static_cast<unsigned char>(bytes[at]) | static_cast<unsigned char>(bytes[at + 1]) << 8;
  };
  EXPECT_EQ(field(8), ZIP_CM_DEFLATE);
  EXPECT_EQ(field(6) >> 1 & 3, 0) << "the level the header names";
  EXPECT_LT(bytes.size(), xml.size() / 4);
  EXPECT_EQ(ReadZip(bytes, kErrorNumber).at(0).second, xml);
}

TEST(WriteZip, WhatItWritesReadsBackAsGiven) {
  const ZipParts parts = {{"[Content_Types].xml", "<Types/>"},
                          {"word/document.xml", std::string(5000, 'x') + "end"},
                          {"media/binary.bin", std::string("\0\x01\xff\r\n", 5)},
                          {"customXml/caf\xC3\xA9.xml", "accented name"}};
  const std::string bytes = WriteZip(parts, kErrorNumber);
  EXPECT_LT(bytes.size(), 5000u) << "compressed";
  EXPECT_EQ(ReadZip(bytes, kErrorNumber), parts);
}

}  // namespace
}  // namespace office
