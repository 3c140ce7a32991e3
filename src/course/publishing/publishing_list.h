// course::lstRosterFunction_Click: the transfer window's publishing list. The chosen entry finds
// its publishing key (the exam's version-1 exam-key record in the roster, or the course and term
// for the trading-game page), the teacher confirms, and the window gives way to the splash
// window while the entry's function runs; every function returns through the common end, which
// brings the window back with the idle entry selected.
#pragma once

#include <string>

#include "course/settings/course_context.h"
#include "ui/list_box.h"

namespace course {

// The list's entries, in order.
inline constexpr int kIdleEntry = 0;
inline constexpr int kExamPdfsEntry = 1;
inline constexpr int kScorePagesEntry = 2;
inline constexpr int kTradingGameEntry = 3;
inline constexpr int kGradeExportEntry = 4;

// The whole Click of the list, on the course globals as last loaded; `exam_number` is the
// transfer window's exam number as typed. The idle entry does nothing, which also ends the Click
// that selecting it from here raises. A roster that cannot be opened, has no "ExamKey" or whose
// record is too short, and an exam without a version-1 record, are told in a box; the idle entry
// is then selected and the window stays. Cancel in the confirmation box keeps the entry.
void lstRosterFunction_Click(CourseContext& cx, ui::ListBox& list, const std::string& exam_number);

}  // namespace course
