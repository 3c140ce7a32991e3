#include "maintenance/link_fields.h"

#include <vector>

#include "office/word/model/field_code.h"
#include "office/word/object_model/find.h"
#include "office/word/object_model/range.h"
#include "platform/case_folding.h"
#include "platform/paths.h"

namespace maintenance {
namespace word = office::word;

namespace {

// The quoted stretches of a code in order, each as it stands between its quotes; inside quotes a
// code writes a backslash as "\\" and a quote as "\"".
std::vector<std::string_view> QuotedStretches(std::string_view code) {
  std::vector<std::string_view> out;
  std::size_t open = code.find('"');
  while (open != std::string_view::npos) {
    std::size_t i = open + 1;
    while (i < code.size() && code[i] != '"') {
      i += code[i] == '\\' && i + 1 < code.size() && (code[i + 1] == '\\' || code[i + 1] == '"')
               ? 2
               : 1;
    }
    if (i >= code.size()) break;
    out.push_back(code.substr(open + 1, i - open - 1));
    open = code.find('"', i + 1);
  }
  return out;
}

// A path in field-code form and the same path typed plainly come to one local path: every
// backslash, doubled or not, is a separator.
std::string LocalForm(std::string_view path) {
  return platform::AbsolutePath(platform::NormalizeWindowsPath(path));
}

bool IsLink(const word::Field& field) {
  return field.Type() == word::field_type::kLink;
}

}  // namespace

std::optional<std::string> LinkPathInCode(std::string_view code) {
  const auto request = word::ParseLinkCode(code);
  if (!request) return std::nullopt;
  // The quoted argument that the link reads as its file, not its program or its item.
  for (std::string_view quoted : QuotedStretches(code)) {
    const auto words = word::TokenizeFieldCode("\"" + std::string(quoted) + "\"");
    if (words.size() == 1 && words.front().text == request->raw_file) return std::string(quoted);
  }
  return std::nullopt;
}

std::string FieldCodeForm(std::string_view path) {
  const std::string quoted = word::QuoteForField(path);
  return quoted.substr(1, quoted.size() - 2);
}

bool SameLinkPath(std::string_view a, std::string_view b) {
  if (a.empty() || b.empty()) return false;
  return platform::EqualsNoCase(LocalForm(a), LocalForm(b));
}

std::optional<word::Field> FirstLink(const word::Document& doc) {
  std::optional<word::Field> first;
  for (word::Field field : doc.Fields()) {
    if (!IsLink(field)) continue;
    if (LinkPathInCode(field.Code().Text())) return field;
    if (!first) first = field;
  }
  return first;
}

std::string FirstLinkPath(const word::Document& doc) {
  const auto link = FirstLink(doc);
  if (!link) return {};
  return LinkPathInCode(link->Code().Text()).value_or("");
}

void ReplaceInLinkCodes(const word::Document& doc, const std::string& from, const std::string& to,
                        bool match_case) {
  for (word::Field field : doc.Fields()) {
    if (!IsLink(field)) continue;
    word::Find find = field.Code().Find();
    find.ClearFormatting();
    find.Replacement().ClearFormatting();
    find.Text(from);
    find.Replacement().Text(to);
    find.Forward(true);
    find.MatchCase(match_case);
    find.Execute({.replace = word::ReplaceMode::kAll});
  }
}

}  // namespace maintenance
