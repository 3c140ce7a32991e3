#include "testbank/test_bank_collection.h"

#include "platform/case_folding.h"
#include "platform/paths.h"
#include "platform/settings_line.h"
#include "platform/text_file.h"

namespace testbank {

std::string TestBankCollection::FindFileNameForThisCode(const std::string& FindThisCode) const {
  const std::string code = platform::ToLower(FindThisCode);
  for (const TestBankObject& document : documents_) {
    if (document.PartCodeList.empty()) continue;
    if (platform::ToLower(document.PartCodeList).find(code) != std::string::npos) {
      return document.WordFileName;
    }
  }
  return "FileNotFound";
}

void TestBankCollection::LoadIniData() {
  const auto lines = platform::ReadTextLines(platform::JoinPath(TestBankDir(), IniFileName()));
  for (const std::string& line : lines) {
    // The statements are told apart by their first letters, in this order; the first match
    // decides, so a document named "XL..." cannot be listed.
    if (platform::LineBeginsWith(line, "XL")) {
      ExcelFileName(platform::SettingValue(line));
    } else if (platform::LineBeginsWith(line, "CAT")) {
      CatalogName(platform::SettingValue(line));
    } else if (platform::LineBeginsWith(line, "DOCDIR")) {
      NewDocDir(platform::SettingValue(line));
    } else if (platform::LineBeginsWith(line, "#")) {
      continue;
    } else {
      std::string part_codes = platform::SettingValue(line);
      Add(line.substr(0, line.find(platform::kSettingSeparator)), std::move(part_codes));
    }
  }
}

TestBankObject& TestBankCollection::Add(std::string WordFileName, std::string PartCodeList,
                                        const std::string& sKey) {
  return documents_.Add({std::move(WordFileName), std::move(PartCodeList)}, sKey);
}

}  // namespace testbank
