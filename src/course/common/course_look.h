// How the course tool's windows look: a light orange background and bold captions on their
// buttons and labels, which sets them apart from the document side's rose windows.
#pragma once

#include "ui/control.h"
#include "ui/form.h"

namespace course {

inline constexpr ui::Color kCourseBackground = 0xFFE0C0;

// Gives the form the course background and makes the captions of its buttons and labels bold.
void DressCourseWindow(ui::Form& form);

}  // namespace course
