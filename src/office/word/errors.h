// The error numbers Word raises that only the Word engine uses; the shared ones are in
// office/common/error.h.
#pragma once

namespace office::word::err {

inline constexpr long kBadFileName = 4160;      // Documents.Item of a document not open
inline constexpr long kCommandFailed = 4198;    // a save the user cancelled, or could not name
inline constexpr long kNoDocumentOpen = 4248;   // ActiveDocument with no document open
inline constexpr long kNotAvailable = 4605;     // Copy with nothing selected, Paste from nothing
inline constexpr long kFileCorrupt = 5792;      // a file that is damaged or no Word document
inline constexpr long kObjectDeleted = 5825;    // a member of a closed document or gone object
inline constexpr long kBadBookmarkName = 5828;  // Bookmarks.Add with an invalid name

}  // namespace office::word::err
