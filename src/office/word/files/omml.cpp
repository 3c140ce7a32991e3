/*
 * Turns Office Math XML into linear text or MathML by recursive descent that dispatches on element
 * names. Linear and LinearChildren build the text, and MathMl and Row build the markup. Fractions,
 * scripts, radicals, delimiters and n-ary operators have their own rules. Elements whose names end
 * in "Pr" are properties and show nothing, and other elements show their children. MathMl falls
 * back to Linear for any element it has no MathML for, wrapping that text in mtext. Both public
 * functions parse the fragment first and return empty text when parsing fails.
 */
#include "office/word/files/omml.h"

#include <pugixml.hpp>

#include <cstring>
#include <string_view>

#include "office/common/html_text.h"
#include "office/common/ooxml_xml.h"
#include "office/word/files/symbol_font.h"
#include "platform/utf8.h"

namespace office::word {
namespace {

// Compares the full qualified name, prefix included, so only elements written with the "m:" or
// "w:" prefixes are recognised.
bool Named(const pugi::xml_node& n, const char* name) {
  return std::strcmp(n.name(), name) == 0;
}

// The value of a property of an element's properties child (m:dPr/m:begChr m:val), or fallback.
std::string Property(const pugi::xml_node& n, const char* properties, const char* property,
                     const std::string& fallback) {
  // A child of a missing node is itself empty in pugixml, so a missing properties element also
  // gives `fallback`.
  const pugi::xml_node p = n.child(properties).child(property);
  if (!p) return fallback;
  const pugi::xml_attribute value = p.attribute("m:val");
  // A property element without m:val also gives `fallback`. An m:val that is present but empty
  // gives an empty string.
  return value ? std::string(value.value()) : fallback;
}

// An on/off property: present with no value, or with "1", "on" or "true", means on. An absent
// element or any other value means off.
bool Hidden(const pugi::xml_node& n, const char* properties, const char* property) {
  const pugi::xml_node p = n.child(properties).child(property);
  if (!p) return false;
  const std::string_view v = p.attribute("m:val").value();
  return v.empty() || v == "1" || v == "on" || v == "true";
}

// The text of a math run: its m:t and w:t text, symbols as the characters they stand for.
std::string RunText(const pugi::xml_node& r) {
  std::string text;
  for (pugi::xml_node c = r.first_child(); c; c = c.next_sibling()) {
    if (Named(c, "m:t") || Named(c, "w:t")) {
      text += c.child_value();
    } else if (Named(c, "w:sym")) {
      // w:char is read as hexadecimal. Text that does not parse gives 0.
      const char32_t code =
          static_cast<char32_t>(std::strtoul(c.attribute("w:char").value(), nullptr, 16));
      // Symbol codes without a mapping are dropped. Children other than text, symbols and tabs
      // (run properties, for instance) add nothing.
      if (const char32_t shown = SymbolFontCharacter(code); shown != 0) {
        platform::AppendUtf8(text, shown);
      }
    } else if (Named(c, "w:tab")) {
      text += '\t';
    }
  }
  return text;
}

// ---- Linear text ----

std::string Linear(const pugi::xml_node& n);

// Text nodes that sit directly under `n` are skipped; only element children count.
std::string LinearChildren(const pugi::xml_node& n) {
  std::string out;
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) out += Linear(c);
  }
  return out;
}

// An argument of an operator: in parentheses unless it is one character.
std::string Argument(const pugi::xml_node& n) {
  const std::string text = LinearChildren(n);
  // Counts code points, not bytes, so "α" stays bare while "ab" becomes "(ab)". An empty argument
  // stays empty.
  if (platform::DecodeUtf8(text).size() <= 1) return text;
  return "(" + text + ")";
}

std::string Linear(const pugi::xml_node& n) {
  if (Named(n, "m:r")) return RunText(n);
  // For example, a numerator "a+b" over "2" gives "(a+b)/2".
  if (Named(n, "m:f")) return Argument(n.child("m:num")) + "/" + Argument(n.child("m:den"));
  // Only the script is put in parentheses, not the base: "x^2", but "(a+b)^(n+1)".
  if (Named(n, "m:sSup")) return LinearChildren(n.child("m:e")) + "^" + Argument(n.child("m:sup"));
  if (Named(n, "m:sSub")) return LinearChildren(n.child("m:e")) + "_" + Argument(n.child("m:sub"));
  if (Named(n, "m:sSubSup")) {
    return LinearChildren(n.child("m:e")) + "_" + Argument(n.child("m:sub")) + "^" +
           Argument(n.child("m:sup"));
  }
  if (Named(n, "m:rad")) {
    // A degree shows in parentheses before the root sign, so a cube root of x gives "(3)√(x)".
    // m:degHide is not consulted here.
    const std::string degree = LinearChildren(n.child("m:deg"));
    return (degree.empty() ? std::string() : "(" + degree + ")") + "√(" +
           LinearChildren(n.child("m:e")) + ")";
  }
  if (Named(n, "m:d")) {
    // The default is parentheses with "|" between arguments: two arguments a and b give "(a|b)".
    std::string out = Property(n, "m:dPr", "m:begChr", "(");
    const std::string separator = Property(n, "m:dPr", "m:sepChr", "|");
    bool first = true;
    for (pugi::xml_node e : n.children("m:e")) {
      if (!first) out += separator;
      first = false;
      out += LinearChildren(e);
    }
    return out + Property(n, "m:dPr", "m:endChr", ")");
  }
  if (Named(n, "m:nary")) {
    // Without m:chr the operator is an integral. Sum over i=1 to n of x gives "∑_(i=1)^n x".
    std::string out = Property(n, "m:naryPr", "m:chr", "∫");
    if (!Hidden(n, "m:naryPr", "m:subHide") && n.child("m:sub")) {
      out += "_" + Argument(n.child("m:sub"));
    }
    if (!Hidden(n, "m:naryPr", "m:supHide") && n.child("m:sup")) {
      out += "^" + Argument(n.child("m:sup"));
    }
    return out + " " + LinearChildren(n.child("m:e"));
  }
  if (Named(n, "m:oMath") && Named(n.parent(), "m:oMathPara")) {
    // Equations in a math paragraph are separated by a newline, with none after the last one.
    return LinearChildren(n) + (n.next_sibling("m:oMath") ? "\n" : "");
  }
  // Properties show nothing; any other element shows what it holds.
  if (std::strlen(n.name()) > 2 && std::strcmp(n.name() + std::strlen(n.name()) - 2, "Pr") == 0) {
    return "";
  }
  return LinearChildren(n);
}

// ---- MathML ----

std::string MathMl(const pugi::xml_node& n);

std::string Row(const pugi::xml_node& n) {
  // Each MathML script or fraction slot gets exactly one child this way. A missing element gives
  // "<mrow></mrow>", because a missing node has no children.
  std::string out = "<mrow>";
  for (pugi::xml_node c = n.first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) out += MathMl(c);
  }
  return out + "</mrow>";
}

// An element holding the text; `tag` may carry attributes after the element's name.
std::string Token(std::string_view tag, const std::u32string& text) {
  std::string out = "<" + std::string(tag) + ">";
  for (char32_t c : text) office::AppendHtmlEscaped(out, c);
  // The closing tag uses the name up to the first space: `mi mathvariant="normal"` closes as
  // </mi>.
  return out + "</" + std::string(tag.substr(0, tag.find(' '))) + ">";
}

bool Letter(char32_t c) {
  // ASCII letters, plus the code points 0x0391 through 0x03D6 of the Greek block.
  return (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z') || (c >= 0x0391 && c <= 0x03D6);
}

// Whether a math run is set as plain text (m:sty "p" or m:nor), upright, rather than as math.
bool PlainRun(const pugi::xml_node& r) {
  const pugi::xml_node pr = r.child("m:rPr");
  // A missing m:sty reads as an empty value, which is not "p".
  if (std::string_view(pr.child("m:sty").attribute("m:val").value()) == "p") return true;
  const pugi::xml_node normal = pr.child("m:nor");
  if (!normal) return false;
  const std::string_view v = normal.attribute("m:val").value();
  return v.empty() || v == "1" || v == "on" || v == "true";
}

// A run's text as tokens: numbers, identifiers and operators. A run of letters is one identifier
// ("PVA" names one quantity); it shows in italics as the equation sets letters, where MathML would
// set a name of several letters upright, and upright in a plain-text run.
std::string RunTokens(const std::string& utf8, bool plain) {
  const std::u32string text = platform::DecodeUtf8(utf8);
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    const char32_t c = text[i];
    // Spaces and tabs are dropped; MathML spaces tokens by itself.
    if (c == U' ' || c == U'\t') {
      ++i;
    } else if ((c >= U'0' && c <= U'9') || c == U'.') {
      std::size_t j = i;
      while (j < text.size() && ((text[j] >= U'0' && text[j] <= U'9') || text[j] == U'.')) ++j;
      out += Token("mn", text.substr(i, j - i));
      i = j;
    } else if (Letter(c)) {
      std::size_t j = i;
      while (j < text.size() && Letter(text[j])) ++j;
      const char* variant = plain       ? "mi mathvariant=\"normal\""
                            : j - i > 1 ? "mi mathvariant=\"italic\""
                                        : "mi";
      out += Token(variant, text.substr(i, j - i));
      i = j;
    } else {
      // Every other character becomes its own operator: "+=" gives two mo elements.
      out += Token("mo", text.substr(i, 1));
      ++i;
    }
  }
  return out;
}

std::string Operator(const std::string& utf8) {
  // An empty delimiter character (m:begChr m:val="") writes no fence at all.
  return utf8.empty() ? std::string() : Token("mo", platform::DecodeUtf8(utf8));
}

std::string MathMl(const pugi::xml_node& n) {
  if (Named(n, "m:r")) return RunTokens(RunText(n), PlainRun(n));
  if (Named(n, "m:f"))
    return "<mfrac>" + Row(n.child("m:num")) + Row(n.child("m:den")) + "</mfrac>";
  if (Named(n, "m:sSup")) return "<msup>" + Row(n.child("m:e")) + Row(n.child("m:sup")) + "</msup>";
  if (Named(n, "m:sSub")) return "<msub>" + Row(n.child("m:e")) + Row(n.child("m:sub")) + "</msub>";
  if (Named(n, "m:sSubSup")) {
    return "<msubsup>" + Row(n.child("m:e")) + Row(n.child("m:sub")) + Row(n.child("m:sup")) +
           "</msubsup>";
  }
  if (Named(n, "m:rad")) {
    // A root with a hidden or empty degree is written as msqrt. mroot takes the base first and the
    // index second.
    if (Hidden(n, "m:radPr", "m:degHide") || LinearChildren(n.child("m:deg")).empty()) {
      return "<msqrt>" + Row(n.child("m:e")) + "</msqrt>";
    }
    return "<mroot>" + Row(n.child("m:e")) + Row(n.child("m:deg")) + "</mroot>";
  }
  if (Named(n, "m:d")) {
    std::string out = "<mrow>" + Operator(Property(n, "m:dPr", "m:begChr", "("));
    const std::string separator = Property(n, "m:dPr", "m:sepChr", "|");
    bool first = true;
    for (pugi::xml_node e : n.children("m:e")) {
      if (!first) out += Operator(separator);
      first = false;
      out += Row(e);
    }
    return out + Operator(Property(n, "m:dPr", "m:endChr", ")")) + "</mrow>";
  }
  if (Named(n, "m:nary")) {
    const std::string chr = Property(n, "m:naryPr", "m:chr", "∫");
    const bool sub = !Hidden(n, "m:naryPr", "m:subHide") && n.child("m:sub");
    const bool sup = !Hidden(n, "m:naryPr", "m:supHide") && n.child("m:sup");
    const bool under_over =
        Property(n, "m:naryPr", "m:limLoc", chr == "∫" ? "subSup" : "undOvr") == "undOvr";
    std::string op = Operator(chr);
    if (sub && sup) {
      const char* tag = under_over ? "munderover" : "msubsup";
      op = std::string("<") + tag + ">" + op + Row(n.child("m:sub")) + Row(n.child("m:sup")) +
           "</" + tag + ">";
    } else if (sub || sup) {
      const char* tag = under_over ? (sub ? "munder" : "mover") : (sub ? "msub" : "msup");
      op = std::string("<") + tag + ">" + op + Row(n.child(sub ? "m:sub" : "m:sup")) + "</" + tag +
           ">";
    }
    return "<mrow>" + op + Row(n.child("m:e")) + "</mrow>";
  }
  if (Named(n, "m:e") || Named(n, "m:func") || Named(n, "m:fName") || Named(n, "m:box") ||
      Named(n, "m:borderBox")) {
    return Row(n);
  }
  const std::size_t length = std::strlen(n.name());
  if (length > 2 && std::strcmp(n.name() + length - 2, "Pr") == 0) return "";
  // What has no MathML of its own here shows its linear text.
  const std::string text = Linear(n);
  return text.empty() ? std::string() : Token("mtext", platform::DecodeUtf8(text));
}

std::string OneMath(const pugi::xml_node& math, bool display) {
  // Display equations get block form; all others stay inline in the text.
  return std::string("<math xmlns=\"http://www.w3.org/1998/Math/MathML\"") +
         (display ? " display=\"block\"" : "") + ">" + Row(math) + "</math>";
}

// The equation element of a fragment: its first element.
bool Parse(pugi::xml_document& doc, std::string_view omml) {
  return ooxml::ParseXml(doc, omml, "an equation") && doc.document_element();
}

}  // namespace

// The whole root is passed, so an m:oMathPara root gives its equations separated by newlines.
std::string EquationLinearText(std::string_view omml) {
  pugi::xml_document doc;
  if (!Parse(doc, omml)) return "";
  return Linear(doc.document_element());
}

std::string EquationMathMl(std::string_view omml) {
  pugi::xml_document doc;
  if (!Parse(doc, omml)) return "";
  const pugi::xml_node root = doc.document_element();
  // Each m:oMath of a math paragraph becomes its own block <math>. Any other root is written as
  // one inline equation.
  if (Named(root, "m:oMathPara")) {
    std::string out;
    for (pugi::xml_node math : root.children("m:oMath")) out += OneMath(math, true);
    return out;
  }
  return OneMath(root, false);
}

}  // namespace office::word
