// ZIP packages: what ReadZip gives back of small archives made here with libzip, the limits on what
// a package may cost to unpack, and damaged archives.
#include "office/common/zip_package.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/error.h"
#include "support/package_bytes.h"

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

// Only the unpacked bytes limited, to the number given.
ZipLimits Bytes(std::size_t unpacked) {
  return {.unpacked = unpacked};
}

// An archive that names one entry twice.
std::string ZipNamingAnEntryTwice() {
  return corvane::testing::RenameZipEntry(
      MakeZip({{"word/document.xml", "first"}, {"word/documenX.xml", "second"}}),
      "word/documenX.xml", "word/document.xml");
}

TEST(ReadZip, PartsLimitsAndDamage) {
  struct Case {
    const char* name;
    std::string bytes;
    ZipLimits limits;
    std::optional<ZipParts> parts;  // nullopt: ReadZip must throw, naming `why`
    std::string why;
  };
  const std::string half(50, 'a');
  const std::string zeros(std::size_t{1} << 20, '\0');
  const Case cases[] = {
      {"entries in archive order, folder entries left out",
       MakeZip({{"[Content_Types].xml", "types"},
                {"word/", ""},
                {"word/document.xml", "doc"},
                {"empty.xml", ""}}),
       Bytes(1000),
       ZipParts{{"[Content_Types].xml", "types"}, {"word/document.xml", "doc"}, {"empty.xml", ""}},
       ""},
      {"unpacking to exactly the limit", MakeZip({{"a", half}, {"b", half}}), Bytes(100),
       ZipParts{{"a", half}, {"b", half}}, ""},
      {"unpacking to one byte over the limit, over two entries",
       MakeZip({{"a", half}, {"b", half}}), Bytes(99), std::nullopt, "more than 99 bytes"},
      {"a small archive that unpacks to a megabyte",
       MakeZip({{"bomb", std::string(1 << 20, '\0')}}), Bytes(std::size_t{1} << 16), std::nullopt,
       "more than 65536 bytes"},
      {"bytes that are no archive", "PK but not a ZIP at all", Bytes(1000), std::nullopt,
       "no valid ZIP"},
      {"an entry whose checksum does not match", DamagedZip(), Bytes(1000), std::nullopt,
       "word/document.xml"},
      {"an entry named twice",
       ZipNamingAnEntryTwice(),
       {},
       std::nullopt,
       "the entry word/document.xml twice"},
      {"as many entries as the limit",
       MakeZip({{"a", "1"}, {"b/", ""}, {"c", "2"}}),
       {.entries = 3},
       ZipParts{{"a", "1"}, {"c", "2"}},
       ""},
      {"more entries than the limit",
       MakeZip({{"a", "1"}, {"b", "2"}, {"c", "3"}}),
       {.entries = 2},
       std::nullopt,
       "3 entries, more than the 2 a package may hold"},
      {"as many tags in an entry as the limit",
       MakeZip({{"a.xml", "<a><b/>x</a>"}}),
       {.tags_per_entry = 3},
       ZipParts{{"a.xml", "<a><b/>x</a>"}},
       ""},
      {"more tags in one entry than the limit",
       MakeZip({{"a.xml", "<a><b/><c/></a>"}}),
       {.tags_per_entry = 3},
       std::nullopt,
       "a.xml holds more than 3 XML tags: it is too large"},
      {"an entry packed tighter than the ratio allows",
       MakeZip({{"blank.bin", zeros}}),
       {.ratio = 100, .ratio_from_bytes = zeros.size()},
       std::nullopt,
       "blank.bin unpacks to more than 100 times its packed size: it is too large"},
      {"the same entry below the size the ratio applies from",
       MakeZip({{"blank.bin", zeros}}),
       {.ratio = 100, .ratio_from_bytes = zeros.size() + 1},
       ZipParts{{"blank.bin", zeros}},
       ""},
  };
  for (const Case& c : cases) {
    try {
      const ZipParts parts = ReadZip(c.bytes, kErrorNumber, c.limits);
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

// The tag limit counts every '<' of an entry exactly, whatever its place among the bytes and
// however the entry is unpacked in pieces: the count passes at the limit and fails one below it.
TEST(ReadZip, TagLimitCountsEveryTagExactly) {
  // '<' among bytes one bit from it, the same low bits with the high bit set, letters and NUL,
  // in a fixed pseudo-random order.
  constexpr char kAlphabet[] = "<;=\xBC\xBD<a \x3C\xFF\x00/";
  const std::string alphabet(kAlphabet, sizeof kAlphabet - 1);
  std::uint32_t state = 12345;
  auto text = [&](std::size_t size) {
    std::string out(size, ' ');
    for (char& c : out) {
      state = state * 1103515245u + 12345u;
      c = alphabet[(state >> 16) % alphabet.size()];
    }
    return out;
  };
  std::vector<std::string> entries;
  for (std::size_t size = 0; size <= 40; ++size) entries.push_back(text(size));
  entries.push_back(text((std::size_t{1} << 16) + 9));  // more than one piece unpacked
  entries.push_back(std::string(300 * 8 + 3, '<'));     // a count per byte past a byte's reach
  for (const std::string& data : entries) {
    const auto tags = static_cast<std::size_t>(std::count(data.begin(), data.end(), '<'));
    const std::string zip = MakeZip({{"a.xml", data}});
    EXPECT_EQ(ReadZip(zip, kErrorNumber, {.tags_per_entry = tags}), (ZipParts{{"a.xml", data}}))
        << data.size() << " bytes";
    if (tags == 0) continue;
    try {
      ReadZip(zip, kErrorNumber, {.tags_per_entry = tags - 1});
      ADD_FAILURE() << data.size() << " bytes: " << tags << " tags read under a limit of "
                    << tags - 1;
    } catch (const Error& e) {
      EXPECT_NE(e.Description().find("XML tags"), std::string::npos) << e.Description();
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

// Every entry carries one fixed time in its local header and in the central directory, never the
// clock's, so that two saves of the same content are the same bytes whenever they fall.
TEST(WriteZip, EveryEntryCarriesOneFixedTime) {
  const std::string bytes = WriteZip(
      {{"[Content_Types].xml", "<Types/>"}, {"word/document.xml", "<w:document/>"}}, kErrorNumber);
  const auto field = [&](std::size_t at) {
    return static_cast<unsigned>(static_cast<unsigned char>(bytes[at]) |
                                 static_cast<unsigned char>(bytes[at + 1]) << 8);
  };
  // Where each kind of header keeps its time; the date follows it.
  const std::pair<std::string_view, std::size_t> headers[] = {{"PK\x03\x04", 10},
                                                              {"PK\x01\x02", 12}};
  for (const auto& [signature, time_at] : headers) {
    int seen = 0;
    for (std::size_t at = bytes.find(signature); at != std::string::npos;
         at = bytes.find(signature, at + 1), ++seen) {
      EXPECT_EQ(field(at + time_at), 0u) << "00:00:00 at " << at;
      const unsigned date = field(at + time_at + 2);
      EXPECT_EQ(date >> 9, 0u) << "1980 at " << at;
      EXPECT_EQ(date >> 5 & 15, 1u) << "January at " << at;
      EXPECT_EQ(date & 31, 1u) << "the first at " << at;
    }
    EXPECT_EQ(seen, 2) << "a header of each entry";
  }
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
