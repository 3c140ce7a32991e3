#include "office/word/object_model/fields.h"

#include <algorithm>
#include <map>
#include <optional>

#include "office/word/files/docx_carried_parts.h"
#include "office/word/files/file_format.h"
#include "office/word/object_model/application.h"
#include "office/word/object_model/range.h"
#include "platform/error.h"
#include "platform/utf8.h"

namespace office::word {
namespace {

// Word's texts for an INCLUDETEXT that cannot be updated.
constexpr char kNotValidFilename[] = "Error! Not a valid filename.";
constexpr char kBookmarkNotDefined[] = "Error! Bookmark not defined.";

// The code of a field that names a file, or nullopt when it is longer than such a code may be.
std::optional<std::string> FileCodeText(const Story& s, const FieldSpan& f) {
  if (f.CodeEnd() - f.CodeStart() > kLongestFileFieldCode) return std::nullopt;
  return platform::EncodeUtf8(s.Text(f.CodeStart(), f.CodeEnd()));
}

// The type of a field, read from the start of its code alone: a field whose code holds other
// fields (which hold others in turn) is told as quickly as one whose code holds none.
int TypeOf(const Story& s, const FieldSpan& f) {
  // Read in place: the whole text would cost a pass over the story after each edit, and a loop
  // that unlinks fields one by one edits between its reads.
  const long start = f.CodeStart();
  const auto reach = static_cast<long>(
      FieldTypeReach(static_cast<std::size_t>(f.CodeEnd() - start),
                     [&](std::size_t i) { return s.At(start + static_cast<long>(i)); }));
  return FieldTypeOfCode(s.Text(start, start + reach));
}

// Documents read for INCLUDETEXT during one update, by path.
using IncludeCache = std::map<std::string, std::shared_ptr<DocumentModel>>;

// Why a field could not be updated; nullopt when it was (or is a kind left as it is).
using UpdateFailure = std::optional<std::string>;

// Sets the results of the fields one update goes through. A plain result (see
// Story::ResultIsPlainText) waits, and those waiting are made together in one pass over the story;
// any other is made at once, after those waiting. Until then the story still holds the results
// from before, and that is all the update reads of it: a waiting result holds no field, and the
// fields after it in story order lie outside it.
class ResultWriter {
 public:
  explicit ResultWriter(Story& story) : story_(story) {}
  void Set(const FieldSpan& field, std::u32string text, std::uint32_t format) {
    if (story_.ResultIsPlainText(field, text)) {
      waiting_.push_back({field.ResultStart(), field.ResultEnd(), std::move(text), format});
      return;
    }
    Flush();
    story_.SetFieldResult(field.object, text, format);
  }
  void Set(const FieldSpan& field, const Fragment& fragment) {
    Flush();
    story_.SetFieldResult(field.object, fragment);
  }
  void Flush() {
    if (waiting_.empty()) return;
    story_.ReplaceTexts(std::move(waiting_));
    waiting_.clear();
  }

 private:
  Story& story_;
  std::vector<TextReplacement> waiting_;
};

UpdateFailure UpdateInclude(DocumentData& doc, const FieldSpan& field, IncludeCache& cache,
                            ResultWriter& results) {
  Story& s = doc.model.story;
  const std::uint32_t format = field.ResultEnd() > field.ResultStart()
                                   ? s.FormatIdAt(field.ResultStart())
                                   : s.FormatIdAt(field.begin);
  const std::optional<std::string> code_text = FileCodeText(s, field);
  const auto code = code_text ? ParseIncludeTextCode(*code_text) : std::nullopt;
  // The result shows Word's error text; the reason says more where there is more to say.
  auto fail = [&](const char* text, const std::string& reason) -> UpdateFailure {
    results.Set(field, platform::DecodeUtf8(text), format);
    return reason;
  };
  if (!code_text) return fail(kNotValidFilename, "The INCLUDETEXT field's code is too long.");
  if (!code) return fail(kNotValidFilename, "The INCLUDETEXT field names no file.");
  std::shared_ptr<DocumentModel>& source = cache[code->file];
  if (!source) {
    try {
      const ConversionSettings settings = doc.app ? doc.app->conversion : ConversionSettings{};
      source = std::make_shared<DocumentModel>(LoadDocumentFile(code->file, settings));
    } catch (const Error& e) {
      cache.erase(code->file);
      return fail(kNotValidFilename, e.Description());
    }
  }
  long start = 0, end = source->story.Length();
  if (!code->bookmark.empty()) {
    const int i = source->story.FindBookmark(code->bookmark);
    if (i < 0) {
      return fail(kBookmarkNotDefined,
                  "The document " + code->file + " has no bookmark " + code->bookmark + ".");
    }
    const BookmarkMark b = source->story.BookmarkAt(static_cast<std::size_t>(i));
    start = b.start;
    end = b.end;
  }
  Fragment fragment = source->story.Copy(start, end);
  CarryPackageParts(*source, fragment);
  KeepSourceFormatting(fragment, source->styles, doc.model.styles);
  BringPackageParts(doc.model, fragment);
  results.Set(field, fragment);
  return std::nullopt;
}

// A LINK that cannot be resolved keeps its last result.
UpdateFailure UpdateLink(DocumentData& doc, const FieldSpan& field, ResultWriter& results) {
  Story& s = doc.model.story;
  const std::optional<std::string> code = FileCodeText(s, field);
  if (!code) return "The LINK field's code is too long.";
  const auto request = ParseLinkCode(*code);
  if (!request) return "The LINK field names no file.";
  if (!doc.app || !doc.app->link_source) return "No link source answers LINK fields.";
  const LinkAnswer answer = doc.app->link_source->Resolve(*request);
  if (!answer.text) {
    if (!answer.error.empty()) return answer.error;
    return "The link source has no text for " + request->file + " " + request->item + ".";
  }
  if (answer.text->size() > kMaxLinkAnswerBytes) return LinkItemTooLarge(*request);
  std::u32string text = platform::DecodeUtf8(*answer.text);
  while (!text.empty() && (text.back() == U'\r' || text.back() == U'\n')) text.pop_back();
  for (char32_t& c : text) {
    if (c == U'\r' || c == U'\n') c = ch::kLineBreak;
  }
  const std::uint32_t format = field.ResultEnd() > field.ResultStart()
                                   ? s.FormatIdAt(field.ResultStart())
                                   : s.FormatIdAt(field.begin);
  results.Set(field, std::move(text), format);
  return std::nullopt;
}

// Updates one field: a LINK or INCLUDETEXT; a locked field, one gone and other kinds stay.
UpdateFailure UpdateOne(DocumentData& doc, std::uint32_t object, IncludeCache& cache,
                        ResultWriter& results) {
  const auto field = doc.model.story.FieldByObject(object);
  if (!field) return std::nullopt;
  if (const auto* data = std::get_if<FieldData>(&doc.model.story.Object(object));
      data && data->locked)
    return std::nullopt;
  switch (TypeOf(doc.model.story, *field)) {
    case field_type::kLink:
      return UpdateLink(doc, *field, results);
    case field_type::kIncludeText:
      return UpdateInclude(doc, *field, cache, results);
    default:
      return std::nullopt;
  }
}

}  // namespace

// Updates the LINK fields that carry \a (automatic links), as Word does when it opens a document.
void UpdateAutomaticLinks(DocumentData& doc) {
  std::vector<std::uint32_t> ids;
  for (const FieldSpan& f : doc.model.story.Fields()) {
    if (TypeOf(doc.model.story, f) != field_type::kLink) continue;
    const std::optional<std::string> code = FileCodeText(doc.model.story, f);
    if (!code) continue;
    // Once, however often the code (with the codes of the fields nested in it) says \a.
    const std::vector<FieldToken> tokens = TokenizeFieldCode(*code);
    if (std::any_of(tokens.begin(), tokens.end(), [](const FieldToken& t) {
          return t.is_switch && (t.text == "\\a" || t.text == "\\A");
        })) {
      ids.push_back(f.object);
    }
  }
  IncludeCache cache;
  ResultWriter results(doc.model.story);
  for (std::uint32_t id : ids) UpdateOne(doc, id, cache, results);
  results.Flush();
}

FieldSpan Field::Span() const {
  doc_->CheckOpen();
  const auto f = doc_->model.story.FieldByObject(object_);
  if (!f) throw Error(err::kObjectDeleted, "Object has been deleted.");
  return *f;
}

bool Field::Exists() const {
  return !doc_->closed && doc_->model.story.FieldByObject(object_).has_value();
}

Range Field::Code() const {
  const FieldSpan f = Span();
  return Range(doc_, f.CodeStart(), f.CodeEnd());
}

Range Field::Result() const {
  const FieldSpan f = Span();
  return Range(doc_, f.ResultStart(), f.ResultEnd());
}

int Field::Type() const {
  return TypeOf(doc_->model.story, Span());
}

bool Field::Locked() const {
  Span();
  const auto* data = std::get_if<FieldData>(&doc_->model.story.Object(object_));
  return data && data->locked;
}

void Field::Locked(bool locked) {
  Span();
  if (auto* data = std::get_if<FieldData>(&doc_->model.story.MutableObject(object_))) {
    data->locked = locked;
    doc_->model.story.Touch();
  }
}

void Field::Unlink() {
  doc_->model.story.UnlinkField(Span());
}

bool Field::Update() {
  Span();
  IncludeCache cache;
  ResultWriter results(doc_->model.story);
  const UpdateFailure failure = UpdateOne(*doc_, object_, cache, results);
  results.Flush();
  return !failure;
}

void Field::Select() const {
  const FieldSpan f = Span();
  doc_->Select(f.begin, f.end + 1);
}

std::vector<FieldSpan> Fields::Listed() const {
  doc_->CheckOpen();
  if (!span_) return doc_->model.story.Fields();
  return doc_->model.story.FieldsTouching(span_->start, span_->end);
}

long Fields::Count() const {
  if (!span_) {
    doc_->CheckOpen();
    return doc_->model.story.FieldCount();
  }
  return static_cast<long>(Listed().size());
}

Field Fields::Item(long index) const {
  doc_->CheckOpen();
  if (!span_) {
    const Story& s = doc_->model.story;
    if (index < 1 || index > s.FieldCount()) {
      throw Error(office::err::kBookmarkMissing,
                  "The requested member of the collection does not exist.");
    }
    return Field(doc_, s.FieldAt(index - 1).object);
  }
  const auto list = Listed();
  if (index < 1 || index > static_cast<long>(list.size())) {
    throw Error(office::err::kBookmarkMissing,
                "The requested member of the collection does not exist.");
  }
  return Field(doc_, list[static_cast<std::size_t>(index - 1)].object);
}

long Fields::Update() {
  std::vector<std::uint32_t> ids;
  for (const FieldSpan& f : Listed()) ids.push_back(f.object);
  IncludeCache cache;
  ResultWriter results(doc_->model.story);
  std::vector<FieldUpdateFailure> failures;
  for (std::size_t k = 0; k < ids.size(); ++k) {
    if (UpdateFailure why = UpdateOne(*doc_, ids[k], cache, results))
      failures.push_back({static_cast<long>(k) + 1, std::move(*why)});
  }
  results.Flush();
  doc_->field_update_failures = std::move(failures);
  const auto& kept = doc_->field_update_failures;
  return kept.empty() ? 0 : kept.front().index;
}

void Fields::Unlink() {
  doc_->model.story.UnlinkFields(Listed());
}

Field Fields::Add(const Range& range, int type, const std::string& text, bool preserve_formatting) {
  doc_->CheckOpen();
  if (range.Data() != doc_)
    throw Error(office::err::kInvalidCall, "The range belongs to another document.");
  Story& s = doc_->model.story;
  std::string code = " ";
  if (type != field_type::kEmpty) {
    std::string keyword;
    static constexpr std::pair<int, const char*> kKeywords[] = {
        {field_type::kIncludeText, "INCLUDETEXT"},
        {field_type::kLink, "LINK"},
        {field_type::kHyperlink, "HYPERLINK"},
        {field_type::kRef, "REF"},
        {field_type::kPage, "PAGE"},
        {field_type::kEmbed, "EMBED"}};
    for (const auto& [t, k] : kKeywords) {
      if (t == type) keyword = k;
    }
    if (keyword.empty())
      throw Error(office::err::kInvalidCall, "The field type is not one the engine adds.");
    code += keyword + " ";
  }
  code += text;
  if (!text.empty() && text.back() != ' ') code += ' ';
  if (preserve_formatting) code += "\\* MERGEFORMAT ";
  const std::uint32_t format =
      InsertionFormat(s, range.Start() < range.End() ? range.Start() + 1 : range.Start());
  s.Delete(range.Start(), range.End());
  const long at = std::min(range.Start(), s.Length() - 1);
  Fragment f;
  f.text = U"\x13" + platform::DecodeUtf8(code) + U"\x14\x15";
  for (char32_t& c : f.text) {
    if (c < 0x20 && c != 0x13 && c != 0x14 && c != 0x15) c = U' ';
  }
  const CharFormat& cf = s.CharFormats().Get(format);
  f.char_formats = {cf};
  f.para_formats = {ParaFormat{}};
  f.char_format_ids.assign(f.text.size(), 0);
  f.para_format_ids.assign(f.text.size(), 0);
  f.objects.assign(f.text.size(), std::monostate{});
  f.objects[0] = FieldData{};
  s.InsertFragment(at, f);
  const std::uint32_t object = s.ObjectIdAt(at);
  Field field(doc_, object);
  field.Update();
  return field;
}

Fields::Iterator Fields::begin() const {
  auto ids = std::make_shared<std::vector<std::uint32_t>>();
  for (const FieldSpan& f : Listed()) ids->push_back(f.object);
  return Iterator(doc_, ids, 0);
}

Fields::Iterator Fields::end() const {
  return Iterator(doc_, nullptr, static_cast<std::size_t>(-1));
}

Fields::Iterator::Iterator(DocumentPtr doc, std::shared_ptr<std::vector<std::uint32_t>> ids,
                           std::size_t at)
    : doc_(std::move(doc)), ids_(std::move(ids)), at_(at) {
  if (ids_) SkipGone();
}

Fields::Iterator& Fields::Iterator::operator++() {
  ++at_;
  SkipGone();
  return *this;
}

void Fields::Iterator::SkipGone() {
  while (at_ < ids_->size() && !doc_->model.story.FieldByObject((*ids_)[at_])) ++at_;
  if (at_ >= ids_->size()) at_ = static_cast<std::size_t>(-1);
}

}  // namespace office::word
