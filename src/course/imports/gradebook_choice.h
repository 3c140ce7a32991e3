// The choices of the gradebook import, asked in turn: standard defaults or not, the download's
// name, the exam headings and quiz range, the roster exam of each heading and the confirmation.
// The teacher may go back a step at several of them.
#pragma once

#include <optional>

#include "course/common/course_run.h"
#include "course/imports/gradebook_plan.h"
#include "course/settings/course_context.h"
#include "office/excel/object_model/workbook.h"

namespace course {

// The workbooks the import has open in its Excel.
struct GradebookBooks {
  std::optional<office::excel::Workbook> download;
  std::optional<office::excel::Workbook> roster;
};

// Asks the choices for a roster with these columns. After the teacher's Yes the download and the
// roster are open in the run's Excel, the roster active, and the plan is returned; when the
// teacher ends the import instead, nothing is open and Excel has quit. Failures are thrown.
std::optional<GradebookPlan> ChooseGradebook(CourseRun& run, CourseContext& cx,
                                             const GradebookColumns& columns,
                                             GradebookBooks& books);

}  // namespace course
