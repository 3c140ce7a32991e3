// Lengths laid out as the document gives them, in the units of the device it is laid out on. Qt
// scales an image's size and a table's fixed lengths (widths, borders, padding) by the device's
// resolution over the screen's, so a picture or a table laid out in points on a 72-dpi device
// would print at three quarters of its size, or at another fraction on another screen; here they
// keep their size.
#pragma once

class QTextDocument;

namespace office::render {

// Makes the document's images take the width and height of their formats (an image's own size in
// pixels where its format names none), and undoes the scaling of its tables' fixed lengths on the
// device its layout paints on. Call once, after the paint device is set.
void KeepLengthsOnDevice(QTextDocument& document);

}  // namespace office::render
