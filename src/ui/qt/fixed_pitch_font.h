// The font of texts that line their columns up with blanks.
#pragma once

#include <QFont>

namespace ui::qt {

// A fixed-width font at the size of the desktop's own: the desktop's fixed font where it has one,
// else Liberation Mono (which the program installs), else any monospace face.
QFont FixedPitchFont();

}  // namespace ui::qt
