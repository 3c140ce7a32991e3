// Whether two document models are the same document to everything that reads one: text, run and
// paragraph formats, fields, objects, bookmarks in their order, styles, page set-up and the
// package parts.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "office/word/model/document_model.h"

namespace corvane::testing {

// Turns a story object into a string so two objects compare with ==. The bools print as digits: a
// locked, not dirty field whose preserved text is "X" gives "field 10X". Any other alternative
// gives "", so two such objects always compare equal here.
inline std::string DescribeObject(const office::word::StoryObject& o) {
  using namespace office::word;
  if (const auto* f = std::get_if<FieldData>(&o)) {
    return "field " + std::to_string(f->locked) + std::to_string(f->dirty) + f->preserved;
  }
  if (const auto* x = std::get_if<OpaqueObject>(&o)) {
    return "object " + std::to_string(static_cast<int>(x->level)) + x->preserved;
  }
  if (const auto* c = std::get_if<CellData>(&o)) return "cell " + c->preserved;
  if (const auto* r = std::get_if<RowData>(&o)) {
    // starts_table prints as one digit, followed by the three preserved strings with no separator
    // between them.
    return "row " + std::to_string(r->starts_table) + r->table_preserved + r->grid_preserved +
           r->row_preserved;
  }
  return "";
}

// The text is compared with ASSERT first, so the loop below can index both stories at the same
// position.
inline void ExpectSameDocument(const office::word::DocumentModel& a,
                               const office::word::DocumentModel& b) {
  using namespace office::word;
  const Story& s = a.story;
  const Story& t = b.story;
  ASSERT_EQ(s.Text(), t.Text());
  // Run formats are compared at every character through their keys.
  for (long i = 0; i < s.Length(); ++i) {
    ASSERT_EQ(s.CharFormatAt(i).Key(), t.CharFormatAt(i).Key()) << "format at " << i;
    // Paragraph formats mean something on marks, objects on marks, field begins and objects.
    const char32_t c = s.At(i);
    if (IsParagraphEnd(c)) {
      ASSERT_EQ(s.ParaFormats().Get(s.ParaIdAt(i)).Key(), t.ParaFormats().Get(t.ParaIdAt(i)).Key())
          << "paragraph format at " << i;
    }
    // Objects are compared by description, not by id, so the two models may number their objects
    // differently.
    if (IsParagraphEnd(c) || c == ch::kFieldBegin || c == ch::kObject) {
      ASSERT_EQ(DescribeObject(s.Object(s.ObjectIdAt(i))),
                DescribeObject(t.Object(t.ObjectIdAt(i))))
          << "object at " << i;
    }
  }
  // Bookmarks are compared as name, start and end, in the order each story lists them.
  auto marks = [](const Story& story) {
    std::vector<std::tuple<std::string, long, long>> v;
    for (const auto& m : story.Bookmarks()) v.emplace_back(m.name, m.start, m.end);
    return v;
  };
  EXPECT_EQ(marks(s), marks(t));
  // Fields are compared by begin, separator and end positions and by nesting depth.
  auto fields = [](const Story& story) {
    std::vector<std::tuple<long, long, long, int>> v;
    for (const FieldSpan& f : story.Fields()) v.emplace_back(f.begin, f.separator, f.end, f.depth);
    return v;
  };
  EXPECT_EQ(fields(s), fields(t));
  EXPECT_EQ(s.ParagraphCount(), t.ParagraphCount());
  EXPECT_EQ(a.page_setup, b.page_setup);
  // ASSERT on the count before the loop indexes both style lists at k; styles must match in the
  // same order.
  ASSERT_EQ(a.styles.All().size(), b.styles.All().size());
  for (std::size_t k = 0; k < a.styles.All().size(); ++k) {
    const StyleDefinition& x = a.styles.All()[k];
    const StyleDefinition& y = b.styles.All()[k];
    EXPECT_EQ(std::tie(x.id, x.name, x.based_on, x.is_default, x.preserved, x.changed, x.added),
              std::tie(y.id, y.name, y.based_on, y.is_default, y.preserved, y.changed, y.added));
    EXPECT_EQ(x.type, y.type);
    EXPECT_EQ(x.run.Key(), y.run.Key());
    EXPECT_EQ(x.para.Key(), y.para.Key());
  }
  EXPECT_EQ(a.styles.DefaultRun().Key(), b.styles.DefaultRun().Key());
  EXPECT_EQ(a.styles.DefaultPara().Key(), b.styles.DefaultPara().Key());
  EXPECT_EQ(a.styles.defaults_changed, b.styles.defaults_changed);
  // Package parts are compared whole, and so are the three part names below.
  EXPECT_EQ(a.package.parts, b.package.parts);
  EXPECT_EQ(std::tie(a.package.main_part, a.package.styles_part, a.package.settings_part),
            std::tie(b.package.main_part, b.package.styles_part, b.package.settings_part));
}

}  // namespace corvane::testing
