/*
 * Stores the elements that wrap runs, paragraphs, rows and cells as one string per format. Each
 * wrapper is a pair of opening and closing text, and a list joins those pairs with two separator
 * characters, outermost first. WrapperOf makes a pair from a read element, while PushWrapper and
 * Wrappers build and split lists. WrapperTransition and NestedWrappers compare two lists by their
 * shared outer prefix and close or open only what differs, the first as text and the second as
 * nodes.
 */
#include "office/word/files/docx_wrappers.h"

#include <algorithm>
#include <cstring>

#include "office/common/ooxml_xml.h"

namespace office::word::docx {
namespace {

// Stands before every wrapper, so "" is the empty list. A list of one is this separator, the open
// text, the other separator, then the close text.
constexpr char kBetweenWrappers = '\x1F';
constexpr char kOpenFromClose = '\x1E';
constexpr const char* kContent = "w:sdtContent";

// How many wrappers, from the outermost, two lists share.
std::size_t SharedWrappers(const std::vector<Wrapper>& a, const std::vector<Wrapper>& b) {
  std::size_t common = 0;
  while (common < a.size() && common < b.size() && a[common] == b[common]) ++common;
  return common;
}

}  // namespace

Wrapper WrapperOf(const pugi::xml_node& element) {
  pugi::xml_document scratch;
  pugi::xml_node copy = scratch.append_copy(element);
  const bool control = std::strcmp(element.name(), "w:sdt") == 0;
  // Children are removed from the copy only. A content control keeps its properties, and any other
  // wrapper keeps no children.
  for (pugi::xml_node c = copy.first_child(); c;) {
    const pugi::xml_node next = c.next_sibling();
    const bool properties =
        std::strcmp(c.name(), "w:sdtPr") == 0 || std::strcmp(c.name(), "w:sdtEndPr") == 0;
    if (!control || !properties) copy.remove_child(c);
    c = next;
  }
  const std::string name = element.name();
  if (!control) {
    std::string open = ooxml::ElementXml(copy);  // "<w:ins .../>", printed without children
    if (open.ends_with("/>")) open.replace(open.size() - 2, 2, ">");
    return {open, "</" + name + ">"};
  }
  copy.append_child(kContent);
  std::string open = ooxml::ElementXml(copy);
  const std::string empty = std::string("<") + kContent + "/>";
  // The empty w:sdtContent prints as "<w:sdtContent/>". Cutting at its last occurrence and adding
  // a start tag leaves the control's start tag, its properties and the content's start tag.
  open = open.substr(0, open.rfind(empty)) + "<" + kContent + ">";
  return {open, std::string("</") + kContent + "></" + name + ">"};
}

std::string PushWrapper(const std::string& list, const Wrapper& inner) {
  return list + kBetweenWrappers + inner.open + kOpenFromClose + inner.close;
}

std::vector<Wrapper> Wrappers(const std::string& list) {
  std::vector<Wrapper> out;
  std::size_t at = list.find(kBetweenWrappers);
  while (at != std::string::npos) {
    const std::size_t next = list.find(kBetweenWrappers, at + 1);
    const std::string one = list.substr(at + 1, next == std::string::npos ? next : next - at - 1);
    const std::size_t split = one.find(kOpenFromClose);
    out.push_back({one.substr(0, split), split == std::string::npos ? "" : one.substr(split + 1)});
    at = next;
  }
  return out;
}

void WrapperTransition(std::string& out, std::string& open, const std::string& wanted) {
  if (open == wanted) return;
  const std::vector<Wrapper> have = Wrappers(open);
  const std::vector<Wrapper> want = Wrappers(wanted);
  const std::size_t common = SharedWrappers(have, want);
  // Closes unshared wrappers innermost first, then opens wanted ones outermost first. For example,
  // open [ins, sdt] and wanted [ins, moveTo] append sdt's close, then moveTo's open.
  for (std::size_t i = have.size(); i > common; --i) out += have[i - 1].close;
  for (std::size_t i = common; i < want.size(); ++i) out += want[i].open;
  open = wanted;
}

pugi::xml_node NestedWrappers::Into(const std::string& wanted) {
  if (wanted != open_) {
    const std::vector<Wrapper> have = Wrappers(open_);
    const std::vector<Wrapper> want = Wrappers(wanted);
    const std::size_t common = SharedWrappers(have, want);
    nodes_.resize(std::min(nodes_.size(), common));
    for (std::size_t i = common; i < want.size(); ++i) {
      const pugi::xml_node into = nodes_.empty() ? parent_ : nodes_.back();
      // Open plus close text parses as one empty element inside the innermost shared node. For a
      // content control, its w:sdtContent becomes the node to fill.
      ooxml::AppendFragment(into, want[i].open + want[i].close);
      pugi::xml_node added = into.last_child();
      if (pugi::xml_node content = added.child(kContent)) added = content;
      nodes_.push_back(added);
    }
    open_ = wanted;
  }
  return nodes_.empty() ? parent_ : nodes_.back();
}

}  // namespace office::word::docx
