#include "testbank/catalog_names.h"

#include <filesystem>

#include "office/word/object_model/word.h"
#include "platform/case_folding.h"
#include "platform/error.h"
#include "platform/paths.h"

namespace testbank {
namespace {

namespace fs = std::filesystem;

// The path with every folder that exists resolved (links followed) and the rest made normal.
fs::path Resolved(const std::string& path) {
  std::error_code ec;
  fs::path resolved = fs::weakly_canonical(platform::AbsolutePath(path), ec);
  return ec ? fs::path(platform::AbsolutePath(path)) : resolved;
}

bool Inside(const fs::path& file, const fs::path& folder) {
  const fs::path relative = file.lexically_relative(folder);
  return !relative.empty() && relative != "." && *relative.begin() != "..";
}

}  // namespace

std::optional<std::string> CatalogNameRefusal(const TestBankCollection& bank,
                                              const std::string& folder,
                                              const std::string& catalog) {
  const std::string path = platform::JoinPath(folder, catalog);
  const fs::path file = Resolved(path);
  if (!Inside(file, Resolved(folder))) {
    return "The catalog " + catalog + " lies outside the testbank folder " + folder +
           ".\r\n\r\nNothing was changed.  Name a catalog inside the testbank folder in the "
           "testbank settings file " +
           bank.IniFileName() + ".";
  }
  for (const TestBankObject& document : bank) {
    const std::string other = platform::JoinPath(folder, document.WordFileName);
    if (platform::EqualsNoCase(file.string(), Resolved(other).string()) ||
        platform::SameFile(path, other)) {
      return "The catalog " + catalog + " would replace the testbank document " +
             document.WordFileName +
             ".\r\n\r\nNothing was changed.  Give the catalog a name of its own in the testbank "
             "settings file " +
             bank.IniFileName() + ".";
    }
  }
  return std::nullopt;
}

bool IsCatalogDocument(office::word::Application& wdApp, const std::string& path) {
  std::optional<office::word::Document> doc;
  std::string text;
  try {
    doc = wdApp.Documents().Open(path);
    text = doc->Content().Text();
  } catch (const office::Error&) {
    if (doc)
      office::ResumeNext()([&] { doc->Close(office::word::SaveOptions::kDoNotSaveChanges); });
    return false;
  }
  doc->Close(office::word::SaveOptions::kDoNotSaveChanges);
  while (!text.empty() && text.back() == '\r') text.pop_back();
  return text.empty() || text.ends_with("CATALOG COMPLETE");
}

std::string ReplaceNonCatalogText(const std::string& catalog) {
  return "The testbank folder holds a file " + catalog +
         " that no catalog update wrote.  Choose:\r\n\r\n  YES - replace it with the new "
         "catalog\r\n   NO - keep it and update nothing";
}

}  // namespace testbank
