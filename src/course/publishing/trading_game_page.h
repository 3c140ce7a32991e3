// The trading-game page: the grader's sheet of the trading game, with every student's screen name
// from the roster in place of the names, numbers and e-mail addresses, published as a web page for
// the class; the page's workbook holds that sheet alone. The grader's workbook and the roster are
// only read.
#pragma once

#include "course/settings/course_context.h"

namespace course {

// Asks for the grader's workbook and the page's name, then writes the page's workbook and web
// page into the grades folder. Ends on a box saying the page is ready; after a Cancel at either
// question with nothing done; when a step fails, on a message naming it, with no file of the run
// left.
void PublishTradingGamePage(CourseContext& cx);

}  // namespace course
