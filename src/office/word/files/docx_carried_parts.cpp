#include "office/word/files/docx_carried_parts.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <variant>
#include <vector>

#include <pugixml.hpp>

#include "office/common/ooxml_content_types.h"
#include "office/common/ooxml_namespaces.h"
#include "office/common/ooxml_package.h"
#include "office/common/ooxml_relationships.h"
#include "office/common/ooxml_xml.h"
#include "platform/case_folding.h"

namespace office::word {
namespace {

constexpr const char* kWordNamespace =
    "http://schemas.openxmlformats.org/wordprocessingml/2006/main";

// The kinds of notes: the part's relationship and content type, and its elements.
struct NoteKind {
  const char* relationship;  // "footnotes"
  const char* content_type;
  const char* root;       // "w:footnotes"
  const char* element;    // "w:footnote"
  const char* reference;  // "w:footnoteReference"
};
constexpr NoteKind kFootnotes{
    "footnotes", "application/vnd.openxmlformats-officedocument.wordprocessingml.footnotes+xml",
    "w:footnotes", "w:footnote", "w:footnoteReference"};
constexpr NoteKind kEndnotes{
    "endnotes", "application/vnd.openxmlformats-officedocument.wordprocessingml.endnotes+xml",
    "w:endnotes", "w:endnote", "w:endnoteReference"};
constexpr const char* kNumberingContentType =
    "application/vnd.openxmlformats-officedocument.wordprocessingml.numbering+xml";

bool Named(const pugi::xml_node& n, const char* name) {
  return std::strcmp(n.name(), name) == 0;
}

bool IsCommentMark(const pugi::xml_node& n) {
  return Named(n, "w:commentRangeStart") || Named(n, "w:commentRangeEnd") ||
         Named(n, "w:commentReference");
}

// An attribute whose value is the id of a relationship of the part the element stands in.
bool IsRelationshipAttribute(const pugi::xml_attribute& a) {
  const std::string_view name = a.name();
  return name.starts_with("r:") || name == "o:relid";
}

// Whether kept markup may hold a reference: a cheap look before it is parsed.
bool MayRefer(std::string_view xml) {
  for (const char* what : {" r:", " o:relid", "numId", "Reference", "comment"}) {
    if (xml.find(what) != std::string_view::npos) return true;
  }
  return false;
}

// Whether kept markup may use a prefix it does not declare, beyond those every part the engine
// writes declares on its root: a cheap look before it is parsed. Text that reads like a prefixed
// name is looked at too.
bool MayUseUndeclaredPrefix(std::string_view xml) {
  if (xml.find(':') == std::string_view::npos) return false;
  const auto name_char = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.';
  };
  std::unordered_set<std::string_view> declared{"xmlns", "xml", "w", "r", "a"};
  for (std::size_t at = xml.find("xmlns:"); at != std::string_view::npos;
       at = xml.find("xmlns:", at + 6)) {
    std::size_t end = at + 6;
    while (end < xml.size() && name_char(xml[end])) ++end;
    declared.insert(xml.substr(at + 6, end - at - 6));
  }
  for (std::size_t colon = xml.find(':'); colon != std::string_view::npos;
       colon = xml.find(':', colon + 1)) {
    std::size_t start = colon;
    while (start > 0 && name_char(xml[start - 1])) --start;
    if (start == 0 || start == colon) continue;
    const char before = xml[start - 1];
    if (before != '<' && before != ' ' && before != '\t' && before != '\n' && before != '\r')
      continue;
    if (!declared.count(xml.substr(start, colon - start))) return true;
  }
  return false;
}

// Parses kept elements under a holder of a scratch document; false when they do not parse.
bool ParseKept(pugi::xml_document& scratch, std::string_view xml) {
  return ooxml::AppendFragment(scratch.append_child("kept"), xml);
}

// The elements a holder holds as XML text.
std::string KeptXml(const pugi::xml_document& scratch) {
  std::string xml;
  for (pugi::xml_node c = scratch.first_child().first_child(); c; c = c.next_sibling()) {
    if (c.type() == pugi::node_element) xml += ooxml::ElementXml(c);
  }
  return xml;
}

// Kept elements as they read wherever they are put: the markup of prefixes their part never
// declared and the office formats do not define left out, and those the formats define declared.
std::string WithPrefixesBound(std::string xml) {
  if (!MayUseUndeclaredPrefix(xml)) return xml;
  pugi::xml_document scratch;
  if (!ParseKept(scratch, xml)) return xml;
  ooxml::LeaveOutUnboundMarkup(scratch.first_child());
  // Declared on the holder, each element's text carries what it uses.
  ooxml::DeclareUsedPrefixes(scratch);
  return KeptXml(scratch);
}

// WithPrefixesBound for all the fragment keeps as its file had it; an object of which nothing is
// left goes.
void BindPrefixes(Fragment& f) {
  for (std::size_t i = f.text.size(); i-- > 0;) {
    StoryObject& object = f.objects[i];
    if (auto* o = std::get_if<OpaqueObject>(&object)) {
      o->preserved = WithPrefixesBound(std::move(o->preserved));
      if (o->preserved.empty()) f.Erase(i);
    } else if (auto* field = std::get_if<FieldData>(&object)) {
      field->preserved = WithPrefixesBound(std::move(field->preserved));
    } else if (auto* cell = std::get_if<CellData>(&object)) {
      cell->preserved = WithPrefixesBound(std::move(cell->preserved));
    } else if (auto* row = std::get_if<RowData>(&object)) {
      for (std::string* kept : {&row->table_preserved, &row->grid_preserved, &row->row_preserved})
        *kept = WithPrefixesBound(std::move(*kept));
    }
  }
  for (CharFormat& c : f.char_formats) c.preserved = WithPrefixesBound(std::move(c.preserved));
  for (ParaFormat& p : f.para_formats) p.preserved = WithPrefixesBound(std::move(p.preserved));
}

// What a walk over kept markup does with each reference it meets: the new id (the same one when
// nothing changes), or "" for a reference that goes.
struct Renaming {
  std::function<std::string(const std::string&)> relationship;
  std::function<std::string(const std::string&)> list;
  std::function<std::string(const std::string&)> footnote;
  std::function<std::string(const std::string&)> endnote;
};

// Renames the references below `parent` (its element children and all they hold) and drops comment
// marks and the references that go. Returns whether anything changed.
bool Rename(pugi::xml_node parent, const Renaming& renaming, int depth = 0) {
  if (depth > ooxml::kMaxXmlDepth) return false;
  bool changed = false;
  for (pugi::xml_node c = parent.first_child(); c;) {
    const pugi::xml_node next = c.next_sibling();
    if (c.type() != pugi::node_element) {
      c = next;
      continue;
    }
    const auto rename_or_drop = [&](const std::function<std::string(const std::string&)>& how,
                                    const char* attribute) {
      pugi::xml_attribute a = c.attribute(attribute);
      const std::string old = a.value();
      const std::string now = how(old);
      if (now == old) return;
      changed = true;
      if (now.empty()) {
        parent.remove_child(c);
      } else {
        a.set_value(now.c_str());
      }
    };
    if (IsCommentMark(c)) {
      parent.remove_child(c);
      changed = true;
    } else if (Named(c, kFootnotes.reference)) {
      rename_or_drop(renaming.footnote, "w:id");
    } else if (Named(c, kEndnotes.reference)) {
      rename_or_drop(renaming.endnote, "w:id");
    } else if (Named(c, "w:numId")) {
      rename_or_drop(renaming.list, "w:val");
    } else {
      for (pugi::xml_attribute a = c.first_attribute(); a;) {
        const pugi::xml_attribute next_attribute = a.next_attribute();
        if (IsRelationshipAttribute(a)) {
          const std::string old = a.value();
          const std::string now = renaming.relationship(old);
          if (now != old) {
            changed = true;
            if (now.empty()) {
              c.remove_attribute(a);
            } else {
              a.set_value(now.c_str());
            }
          }
        }
        a = next_attribute;
      }
      changed = Rename(c, renaming, depth + 1) || changed;
    }
    c = next;
  }
  return changed;
}

// Renames the references in a run of kept elements. Returns false when nothing is left of them.
bool RenameKept(std::string& xml, const Renaming& renaming) {
  if (!MayRefer(xml)) return true;
  pugi::xml_document scratch;
  if (!ParseKept(scratch, xml) || !Rename(scratch.first_child(), renaming)) return true;
  xml = KeptXml(scratch);
  return !xml.empty();
}

// Renames the references of the fragment's objects and paragraph properties; objects of which
// nothing is left (comment marks) go.
void RenameInFragment(Fragment& f, const Renaming& renaming) {
  for (std::size_t i = f.text.size(); i-- > 0;) {
    auto* o = std::get_if<OpaqueObject>(&f.objects[i]);
    if (o && !RenameKept(o->preserved, renaming)) f.Erase(i);
  }
  for (ParaFormat& p : f.para_formats) RenameKept(p.preserved, renaming);
}

// The renaming a map of old ids to new ones makes: "" for an id it lacks.
std::function<std::string(const std::string&)> Lookup(
    const std::map<std::string, std::string>& map) {
  return [&map](const std::string& id) {
    const auto it = map.find(id);
    return it == map.end() ? std::string() : it->second;
  };
}

// A target written relative to the source's folder where it lies below it, else from the root.
std::string TargetFrom(std::string_view source, const std::string& part) {
  const std::string folder = ooxml::FolderOf(source);
  if (part.starts_with(folder)) return part.substr(folder.size());
  return "/" + part;
}

// ---- the copy ----

// Whether anything of the fragment may refer outside its story.
bool AnyReference(const Fragment& f) {
  for (const StoryObject& o : f.objects) {
    if (const auto* opaque = std::get_if<OpaqueObject>(&o); opaque && MayRefer(opaque->preserved))
      return true;
  }
  for (const ParaFormat& p : f.para_formats) {
    if (MayRefer(p.preserved)) return true;
  }
  return false;
}

// A paragraph numbered by its style keeps its numbers where the style is missing or numbers
// otherwise: the numbering the style chain gives becomes the paragraph's own.
void NumberingOfStylesMadeDirect(const StyleSheet& styles, Fragment& f) {
  for (ParaFormat& p : f.para_formats) {
    if (!p.style || p.preserved.find("<w:numPr") != std::string::npos) continue;
    const StyleDefinition* style = styles.FindById(*p.style);
    for (int depth = 0; style && depth < 16; ++depth) {
      const std::string& kept = style->para.preserved;
      const std::size_t start = kept.find("<w:numPr");
      if (start != std::string::npos) {
        const std::size_t end = kept.find("</w:numPr>", start);
        if (end != std::string::npos) p.preserved += kept.substr(start, end + 10 - start);
        break;
      }
      style = style->based_on ? styles.FindById(*style->based_on) : nullptr;
    }
  }
}

// A package's parts by name, found without a walk of them all: the first of each name.
class PartIndex {
 public:
  explicit PartIndex(const ZipParts& parts) {
    for (const auto& [name, bytes] : parts) by_name_.try_emplace(name, &bytes);
  }
  const std::string* Find(const std::string& name) const {
    const auto it = by_name_.find(name);
    return it == by_name_.end() ? nullptr : it->second;
  }

 private:
  std::unordered_map<std::string, const std::string*> by_name_;
};

// A part's relationships, found by id without a walk of them all.
struct RelationshipsById {
  explicit RelationshipsById(ooxml::Relationships read) : rels(std::move(read)) {
    for (std::size_t i = 0; i < rels.All().size(); ++i) by_id.try_emplace(rels.All()[i].id, i);
  }
  const ooxml::Relationship* Find(const std::string& id) const {
    const auto it = by_id.find(id);
    return it == by_id.end() ? nullptr : &rels.All()[it->second];
  }
  ooxml::Relationships rels;
  std::unordered_map<std::string, std::size_t> by_id;  // the first of each id
};

// Relationships gathered for one part, each id once.
struct GatheredRelationships {
  void Add(const ooxml::Relationship& r) {
    if (ids.insert(r.id).second) list.push_back({r.id, r.type, r.target, r.external});
  }
  std::vector<CarriedRelationship>& list;
  std::unordered_set<std::string> ids;
};

class Gatherer {
 public:
  explicit Gatherer(const DocumentModel& source)
      : parts_(source.package.parts),
        main_(source.package.MainPart()),
        types_(ooxml::ContentTypes::Read(parts_)),
        main_rels_(RelationshipsOf(main_)) {}

  CarriedParts Gather(Fragment& f) {
    GatheredRelationships main{out_.relationships, {}};
    RenameInFragment(
        f,
        Renaming{
            [&](const std::string& id) { return Relationship(main_rels_, id, main); },
            [&](const std::string& id) { return List(id); },
            [&](const std::string& id) { return Note(kFootnotes, footnotes_, id, out_.footnotes); },
            [&](const std::string& id) { return Note(kEndnotes, endnotes_, id, out_.endnotes); },
        });
    return std::move(out_);
  }

 private:
  // A part of the package the main part relates to by type, parsed once, with its elements by id.
  struct Related {
    bool read = false;
    std::string name;
    pugi::xml_document doc;
    std::unique_ptr<RelationshipsById> rels;
    std::unordered_map<std::string, pugi::xml_node> by_id;
    std::unordered_set<std::string> carried;  // ids already gathered
  };

  ooxml::Relationships RelationshipsOf(const std::string& part) const {
    return ooxml::Relationships::FromBytes(part, index_.Find(ooxml::RelsPartName(part)));
  }

  // Reads the part once; false when the package has none.
  bool Read(Related& r, const char* kind) {
    if (!r.read) {
      r.read = true;
      if (const auto* rel = main_rels_.rels.FindByType(std::string("/") + kind);
          rel && !rel->external) {
        r.name = rel->target;
        const std::string* bytes = index_.Find(r.name);
        if (!bytes || !ooxml::ParseXml(r.doc, *bytes, "the part " + r.name)) r.doc.reset();
        r.rels = std::make_unique<RelationshipsById>(RelationshipsOf(r.name));
      }
    }
    return static_cast<bool>(r.doc.document_element());
  }

  // The id kept for a relationship of a part the text names, gathered with the parts it leads
  // to; "" when the part has no such relationship.
  std::string Relationship(const RelationshipsById& rels, const std::string& id,
                           GatheredRelationships& into) {
    const ooxml::Relationship* r = rels.Find(id);
    if (!r || (!r->external && !Part(r->target))) return "";
    into.Add(*r);
    return id;
  }

  // Gathers a part and those its relationships lead to, and theirs in turn (a chain of any length
  // is walked without recursion); false when the package has no such part.
  bool Part(const std::string& name) {
    if (!index_.Find(name)) return false;
    std::vector<std::string> pending{name};
    while (!pending.empty()) {
      const std::string next = std::move(pending.back());
      pending.pop_back();
      if (!parts_seen_.insert(next).second) continue;
      CarriedPart part{next, types_.TypeOf(next), *index_.Find(next), {}};
      const ooxml::Relationships rels = RelationshipsOf(next);
      for (const ooxml::Relationship& r : rels.All()) {
        if (!r.external && !index_.Find(r.target)) continue;
        part.relationships.push_back({r.id, r.type, r.target, r.external});
      }
      // The first relationship's part is taken next, as a walk of the parts in depth would.
      for (auto r = part.relationships.rbegin(); r != part.relationships.rend(); ++r) {
        if (!r->external && !parts_seen_.count(r->target)) pending.push_back(r->target);
      }
      out_.parts.push_back(std::move(part));
    }
    return true;
  }

  std::string List(const std::string& id) {
    if (id == "0") return id;  // numbering turned off
    if (!numbering_.read && Read(numbering_, "numbering")) {
      const pugi::xml_node root = numbering_.doc.document_element();
      for (pugi::xml_node num : root.children("w:num"))
        numbering_.by_id.try_emplace(num.attribute("w:numId").value(), num);
      for (pugi::xml_node abstract : root.children("w:abstractNum"))
        abstracts_.try_emplace(abstract.attribute("w:abstractNumId").value(), abstract);
    }
    if (numbering_.carried.count(id)) return id;
    const auto num = numbering_.by_id.find(id);
    if (num == numbering_.by_id.end()) return "";
    const auto abstract =
        abstracts_.find(num->second.child("w:abstractNumId").attribute("w:val").value());
    if (abstract == abstracts_.end()) return "";
    numbering_.carried.insert(id);
    out_.lists.push_back({id, WithPrefixesBound(ooxml::ElementXml(num->second)),
                          WithPrefixesBound(ooxml::ElementXml(abstract->second))});
    return id;
  }

  std::string Note(const NoteKind& kind, Related& notes, const std::string& id,
                   std::vector<CarriedNote>& into) {
    if (!notes.read && Read(notes, kind.relationship)) {
      for (pugi::xml_node note : notes.doc.document_element().children(kind.element)) {
        const std::string_view type = note.attribute("w:type").value();
        if (type.empty() || type == "normal")
          notes.by_id.try_emplace(note.attribute("w:id").value(), note);
      }
    }
    if (notes.carried.count(id)) return id;
    const auto found = notes.by_id.find(id);
    if (found == notes.by_id.end()) return "";
    pugi::xml_node note = found->second;
    notes.carried.insert(id);
    CarriedNote carried{id, {}, {}};
    GatheredRelationships relationships{carried.relationships, {}};
    // What the note holds refers to the relationships of its own part.
    Rename(note, Renaming{
                     [&](const std::string& rid) {
                       return Relationship(*notes.rels, rid, relationships);
                     },
                     [&](const std::string& list) { return List(list); },
                     [](const std::string&) { return std::string(); },
                     [](const std::string&) { return std::string(); },
                 });
    carried.xml = WithPrefixesBound(ooxml::ElementXml(note));
    into.push_back(std::move(carried));
    return id;
  }

  const ZipParts& parts_;
  const PartIndex index_{parts_};
  const std::string main_;
  const ooxml::ContentTypes types_;
  const RelationshipsById main_rels_;
  Related numbering_, footnotes_, endnotes_;
  std::unordered_map<std::string, pugi::xml_node> abstracts_;  // the list definitions by id
  std::unordered_set<std::string> parts_seen_;
  CarriedParts out_;
};

// ---- the paste ----

// A part's name with a number before its extension: "word/media/image1_2.png".
std::string Numbered(const std::string& name, int n) {
  const std::size_t slash = name.rfind('/');
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return name + "_" + std::to_string(n);
  return name.substr(0, dot) + "_" + std::to_string(n) + name.substr(dot);
}

// The parts of the package pasted into, by name regardless of case: two part names that differ
// only in case name one part to a reader of the package, so a name is free only when no part's
// name matches it so.
class PartNames {
 public:
  explicit PartNames(ZipParts& parts) : parts_(parts) {
    for (std::size_t i = 0; i < parts_.size(); ++i) at_.try_emplace(Folded(parts_[i].first), i);
  }
  // The part whose name matches regardless of case, or null.
  const std::pair<std::string, std::string>* Find(const std::string& name) const {
    const auto it = at_.find(Folded(name));
    return it == at_.end() ? nullptr : &parts_[it->second];
  }
  // Sets the part of that name (regardless of case) to the name and bytes, or appends it.
  void Put(const std::string& name, std::string bytes) {
    const auto [it, fresh] = at_.try_emplace(Folded(name), parts_.size());
    if (fresh) {
      parts_.emplace_back(name, std::move(bytes));
    } else {
      parts_[it->second] = {name, std::move(bytes)};
    }
  }

 private:
  static std::string Folded(const std::string& name) { return platform::ToLower(name); }

  ZipParts& parts_;
  std::unordered_map<std::string, std::size_t> at_;
};

// The relationships of a part of the package pasted into, being added to: the one to a target
// and a free id are found without a walk of them all.
class RelationshipIds {
 public:
  explicit RelationshipIds(ooxml::Relationships& rels) : rels_(rels) {
    for (const ooxml::Relationship& r : rels_.All()) {
      taken_.insert(r.id);
      by_target_.try_emplace(Key(r.type, r.external, r.target), r.id);
    }
  }
  // The id of a relationship of the type to the target (a part name, or an external target as
  // written), or "".
  std::string Find(const std::string& type, bool external, const std::string& target) const {
    const auto it = by_target_.find(Key(type, external, target));
    return it == by_target_.end() ? std::string() : it->second;
  }
  // Adds a relationship under a new id, with the target written as given: the id.
  std::string Add(const std::string& type, bool external, const std::string& target,
                  const std::string& written) {
    std::string id;
    do {
      id = "rId" + std::to_string(next_++);
    } while (taken_.count(id));
    taken_.insert(id);
    by_target_.try_emplace(Key(type, external, target), id);
    if (external) {
      rels_.AddExternal(id, type, written);
    } else {
      rels_.Add(id, type, written);
    }
    return id;
  }

 private:
  static std::string Key(const std::string& type, bool external, const std::string& target) {
    return type + (external ? "\n>" : "\n") + target;
  }

  ooxml::Relationships& rels_;
  std::unordered_set<std::string> taken_;
  std::unordered_map<std::string, std::string> by_target_;
  long next_ = 1;
};

class Bringer {
 public:
  Bringer(DocumentModel& target, const CarriedParts& carried)
      : parts_(target.package.parts),
        names_(parts_),
        main_(target.package.MainPart()),
        main_rels_(ooxml::Relationships::Read(parts_, main_)),
        main_ids_(main_rels_),
        types_(ooxml::ContentTypes::Read(parts_)),
        carried_(carried) {
    if (!types_.Loaded()) {  // as the writer declares them in a new package
      types_.EnsureDefault("xml", "application/xml");
      types_.EnsureDefault("rels", "application/vnd.openxmlformats-package.relationships+xml");
    }
    for (const CarriedPart& p : carried_.parts) by_name_.emplace(p.name, &p);
  }

  void Bring(Fragment& f) {
    std::map<std::string, std::string> lists = Lists();
    std::map<std::string, std::string> relationships;
    for (const CarriedRelationship& r : carried_.relationships)
      relationships[r.id] = Relate(main_ids_, main_, r);
    std::map<std::string, std::string> footnotes = Notes(kFootnotes, carried_.footnotes, lists);
    std::map<std::string, std::string> endnotes = Notes(kEndnotes, carried_.endnotes, lists);
    RenameInFragment(
        f, Renaming{Lookup(relationships), Lookup(lists), Lookup(footnotes), Lookup(endnotes)});
    if (main_rels_changed_) names_.Put(main_rels_.PartName(), main_rels_.Xml());
    if (types_changed_) names_.Put(std::string(ooxml::kContentTypesPart), types_.Xml());
  }

 private:
  void Declare(const std::string& part, const std::string& content_type) {
    if (content_type.empty() || types_.TypeOf(part) == content_type) return;
    const std::size_t dot = part.rfind('.');
    const std::string extension =
        dot == std::string::npos || part.find('/', dot) != std::string::npos ? ""
                                                                             : part.substr(dot + 1);
    if (!extension.empty() && !types_.HasDefault(extension)) {
      types_.EnsureDefault(extension, content_type);
    } else {
      types_.SetOverride(part, content_type);
    }
    types_changed_ = true;
  }

  // The name of a carried part in the target: its own where that is free, the target's part
  // where that holds the same bytes and the carried part leads nowhere, else one numbered anew.
  // The parts it leads to, and theirs in turn, are placed with it (a chain of any length without
  // recursion); "" when the part was not carried.
  std::string Place(const std::string& name) {
    if (const auto it = placed_.find(name); it != placed_.end()) return it->second;
    if (!by_name_.count(name)) return "";
    // Names first, so that each part's relationships name where the parts they lead to went.
    std::vector<std::pair<const CarriedPart*, std::string>> written;
    std::vector<const std::string*> pending{&name};
    while (!pending.empty()) {
      const std::string& next = *pending.back();
      pending.pop_back();
      const auto found = by_name_.find(next);
      if (found == by_name_.end() || placed_.count(next)) continue;
      const CarriedPart& part = *found->second;
      std::string chosen = next;
      const std::pair<std::string, std::string>* have = nullptr;
      for (int n = 2; (have = names_.Find(chosen)); ++n) {
        if (have->second == part.bytes && part.relationships.empty()) break;
        chosen = Numbered(next, n);
      }
      if (have) {
        placed_[next] = have->first;
        continue;
      }
      placed_[next] = chosen;
      names_.Put(chosen, part.bytes);
      Declare(chosen, part.content_type);
      if (!part.relationships.empty()) written.emplace_back(&part, chosen);
      for (auto r = part.relationships.rbegin(); r != part.relationships.rend(); ++r) {
        if (!r->external) pending.push_back(&r->target);
      }
    }
    for (const auto& [part, chosen] : written) {
      ooxml::Relationships rels(chosen);
      for (const CarriedRelationship& r : part->relationships) {
        if (r.external) {
          rels.AddExternal(r.id, r.type, r.target);
        } else if (const auto to = placed_.find(r.target); to != placed_.end()) {
          rels.Add(r.id, r.type, TargetFrom(chosen, to->second));
        }
      }
      names_.Put(rels.PartName(), rels.Xml());
    }
    return placed_.at(name);
  }

  // The id in the target of a carried relationship of the part `source`: one of the same type
  // and target that the part has, else a new one; "" when the part it leads to was not carried.
  std::string Relate(RelationshipIds& ids, const std::string& source,
                     const CarriedRelationship& r) {
    const std::string target = r.external ? r.target : Place(r.target);
    if (target.empty()) return "";
    if (std::string id = ids.Find(r.type, r.external, target); !id.empty()) return id;
    if (&ids == &main_ids_) main_rels_changed_ = true;
    return ids.Add(r.type, r.external, target, r.external ? target : TargetFrom(source, target));
  }

  // The target's part the main part relates to with the kind, parsed; made (with the root and
  // the elements `make` gives it) when there is none.
  std::string RelatedPart(const char* kind, const char* content_type, pugi::xml_document& doc,
                          const std::function<void(pugi::xml_node)>& make) {
    std::string name;
    if (const auto* rel = main_rels_.FindByType(std::string("/") + kind); rel && !rel->external)
      name = rel->target;
    if (!name.empty() && ooxml::ParsePart(doc, parts_, name) && doc.document_element()) return name;
    doc.reset();
    make(doc);
    if (name.empty()) {
      name = ooxml::FolderOf(main_) + kind + ".xml";
      for (int n = 2; names_.Find(name); ++n)
        name = ooxml::FolderOf(main_) + kind + std::to_string(n) + ".xml";
      main_ids_.Add(ooxml::RelationshipType(kind), false, name, TargetFrom(main_, name));
      main_rels_changed_ = true;
    }
    Declare(name, content_type);
    return name;
  }

  static long LargestId(pugi::xml_node root, const char* element, const char* attribute) {
    long largest = 0;
    for (pugi::xml_node n : root.children(element)) {
      const long long id = n.attribute(attribute).as_llong();
      if (id > largest && id < (1L << 30)) largest = static_cast<long>(id);
    }
    return largest;
  }

  // Each carried list as a new list of the target, with a definition of its own: the new numIds.
  std::map<std::string, std::string> Lists() {
    std::map<std::string, std::string> ids{{"0", "0"}};  // numbering turned off stays off
    if (carried_.lists.empty()) return ids;
    pugi::xml_document doc;
    const std::string name =
        RelatedPart("numbering", kNumberingContentType, doc, [](pugi::xml_node d) {
          d.append_child("w:numbering").append_attribute("xmlns:w") = kWordNamespace;
        });
    pugi::xml_node root = doc.document_element();
    long abstract_id = LargestId(root, "w:abstractNum", "w:abstractNumId");
    long num_id = LargestId(root, "w:num", "w:numId");
    // A list definition's nsid tells it apart from the others: those of the same nsid are one list
    // to a reader that merges them, whose numbers would then run on from question to question.
    std::set<std::string> nsids;
    for (pugi::xml_node a : root.children("w:abstractNum"))
      nsids.insert(a.child("w:nsid").attribute("w:val").value());
    // Definitions go before the first list, lists before the closing element that may follow.
    const pugi::xml_node cleanup = root.child("w:numIdMacAtCleanup");
    pugi::xml_node before_num = root.child("w:num");
    if (!before_num) before_num = cleanup;
    for (const CarriedList& list : carried_.lists) {
      pugi::xml_node last = root.last_child();
      if (!ooxml::AppendFragment(root, list.abstract_xml)) continue;
      pugi::xml_node abstract = last ? last.next_sibling() : root.first_child();
      if (!abstract || !Named(abstract, "w:abstractNum")) continue;
      if (before_num) root.insert_move_before(abstract, before_num);
      abstract.attribute("w:abstractNumId").set_value(++abstract_id);
      if (pugi::xml_node nsid = abstract.child("w:nsid")) {
        auto value = static_cast<std::uint32_t>(std::hash<std::string>()(list.abstract_xml) ^
                                                static_cast<std::size_t>(abstract_id));
        char hex[9];
        do {
          std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(value++));
        } while (!nsids.insert(hex).second);
        if (!nsid.attribute("w:val")) nsid.append_attribute("w:val");
        nsid.attribute("w:val").set_value(hex);
      }
      // A picture bullet names a picture of the source's numbering part: its text bullet stays.
      while (pugi::xml_node pic = abstract.find_node(
                 [](pugi::xml_node n) { return Named(n, "w:lvlPicBulletId"); })) {
        pic.parent().remove_child(pic);
      }
      last = root.last_child();
      if (!ooxml::AppendFragment(root, list.num_xml)) continue;
      pugi::xml_node num = last.next_sibling();
      if (!num || !Named(num, "w:num")) continue;
      if (cleanup) root.insert_move_before(num, cleanup);
      if (before_num == cleanup) before_num = num;
      num.attribute("w:numId").set_value(++num_id);
      pugi::xml_node abstract_ref = num.child("w:abstractNumId");
      if (!abstract_ref) abstract_ref = num.prepend_child("w:abstractNumId");
      if (!abstract_ref.attribute("w:val")) abstract_ref.append_attribute("w:val");
      abstract_ref.attribute("w:val").set_value(abstract_id);
      ids[list.num_id] = std::to_string(num_id);
    }
    names_.Put(name, ooxml::PartXml(doc));
    return ids;
  }

  // Each carried note as a new note of the target's notes part: the new ids.
  std::map<std::string, std::string> Notes(const NoteKind& kind,
                                           const std::vector<CarriedNote>& notes,
                                           const std::map<std::string, std::string>& lists) {
    std::map<std::string, std::string> ids;
    if (notes.empty()) return ids;
    pugi::xml_document doc;
    const std::string name =
        RelatedPart(kind.relationship, kind.content_type, doc, [&](pugi::xml_node d) {
          pugi::xml_node root = d.append_child(kind.root);
          root.append_attribute("xmlns:w") = kWordNamespace;
          // The separators every notes part begins with.
          const std::pair<const char*, const char*> separators[] = {{"separator", "-1"},
                                                                    {"continuationSeparator", "0"}};
          for (const auto& [type, id] : separators) {
            pugi::xml_node note = root.append_child(kind.element);
            note.append_attribute("w:type") = type;
            note.append_attribute("w:id") = id;
            std::string element = std::string("w:") + type;
            note.append_child("w:p").append_child("w:r").append_child(element.c_str());
          }
        });
    pugi::xml_node root = doc.document_element();
    ooxml::Relationships rels = ooxml::Relationships::Read(parts_, name);
    RelationshipIds rel_ids(rels);
    bool rels_changed = false;
    long next = std::max(0L, LargestId(root, kind.element, "w:id"));
    for (const CarriedNote& carried : notes) {
      pugi::xml_node last = root.last_child();
      if (!ooxml::AppendFragment(root, carried.xml)) continue;
      pugi::xml_node note = last ? last.next_sibling() : root.first_child();
      if (!note || !Named(note, kind.element)) continue;
      note.attribute("w:id").set_value(++next);
      ids[carried.id] = std::to_string(next);
      std::map<std::string, std::string> relationships;
      for (const CarriedRelationship& r : carried.relationships) {
        relationships[r.id] = Relate(rel_ids, name, r);
        rels_changed = true;
      }
      const auto keep = [](const std::string& id) { return id; };
      Rename(note, Renaming{Lookup(relationships), Lookup(lists), keep, keep});
    }
    names_.Put(name, ooxml::PartXml(doc));
    if (rels_changed) names_.Put(rels.PartName(), rels.Xml());
    return ids;
  }

  ZipParts& parts_;
  PartNames names_;
  const std::string main_;
  ooxml::Relationships main_rels_;
  RelationshipIds main_ids_;
  ooxml::ContentTypes types_;
  const CarriedParts& carried_;
  std::unordered_map<std::string, const CarriedPart*> by_name_;
  std::unordered_map<std::string, std::string> placed_;
  bool main_rels_changed_ = false;
  bool types_changed_ = false;
};

}  // namespace

void CarryPackageParts(const DocumentModel& source, Fragment& fragment) {
  fragment.carried.reset();
  NumberingOfStylesMadeDirect(source.styles, fragment);
  BindPrefixes(fragment);
  if (!AnyReference(fragment)) return;
  CarriedParts carried = Gatherer(source).Gather(fragment);
  if (!carried.Empty()) fragment.carried = std::make_shared<const CarriedParts>(std::move(carried));
}

void BringPackageParts(DocumentModel& target, Fragment& fragment) {
  if (!fragment.carried) return;
  const std::shared_ptr<const CarriedParts> carried = std::move(fragment.carried);
  fragment.carried.reset();
  Bringer(target, *carried).Bring(fragment);
}

}  // namespace office::word
