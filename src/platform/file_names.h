// The one check that every name the teacher types, or a file supplies, passes before it becomes
// part of a path: such a name stays inside the folder it is joined to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Why `text` cannot be part of a file's name inside a folder, naming it as `what` says ("The
// page name"); nullopt when it can. Refused: an empty text, "." and "..", a folder separator
// ("/" or "\"), a control character and a drive at the start ("C:"), so that no name reaches
// another folder, an absolute path or a file other than the one it spells.
std::optional<std::string> FileNamePartFault(std::string_view what, std::string_view text);

}  // namespace platform
