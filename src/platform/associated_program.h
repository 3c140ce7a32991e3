// Opening a file with the program the desktop associates with it, and, for workbooks and
// documents the desktop has no program for, with the office suite.
#pragma once

#include <chrono>
#include <functional>
#include <string>

namespace platform {

// What became of a file given to a program to show: not taken; handed over to the desktop by a
// launcher that ended at once (whether a window shows it cannot be told: a viewer that ends at
// once without a window looks the same); or taken by a program that is still running, showing it.
// A bool converts: true as showing, false as not taken.
struct FileOpening {
  enum Kind { kNotTaken, kHandedOver, kShowing };
  FileOpening(Kind kind) : kind(kind) {}  // NOLINT: a kind is an outcome
  FileOpening(bool taken)
      : kind(taken ? kShowing : kNotTaken) {}  // NOLINT: as are the fakes' bools
  bool Taken() const { return kind != kNotTaken; }
  Kind kind;
};

// How long the launcher is given to report that it cannot open a file. xdg-open needs a few
// seconds to try every way it knows on a loaded machine; on a desktop it returns at once.
inline constexpr std::chrono::milliseconds kLauncherGrace{10000};

// Starts the launcher (xdg-open unless a test names another) with the path as its one argument,
// without a shell, and waits up to `grace` for it: kNotTaken when the launcher could not be
// started or ended by then with a failure status (no program is associated with the file, or it
// could not be started); kHandedOver when it ended by then with status 0; kShowing when it still
// runs then (it waits for the program it started, as xdg-open does on a desktop it does not
// know), its exit being collected in the background.
FileOpening OpenWithAssociatedProgram(const std::string& path,
                                      const std::string& launcher = "xdg-open",
                                      std::chrono::milliseconds grace = kLauncherGrace);

// Starts a program (a name looked up on PATH) on a file and says what became of the file.
using FileProgramStart =
    std::function<FileOpening(const std::string& program, const std::string& path)>;

// Whether a program started now could show a window: the environment names a display (DISPLAY
// or WAYLAND_DISPLAY, not empty).
bool HasDisplay();

// Whether the program (a path, or a name looked up on PATH, links followed) is an office suite
// built without any window system, as one installed only to convert files is: its folder holds
// the suite's soffice.bin but no window-system plug-in (libvclplug_...). Such a suite never shows
// a file, though it may take many seconds to fail. Never throws.
bool IsWindowlessOfficeSuite(const std::string& program);

// The real start: OpenWithAssociatedProgram with the program as the launcher. Without a display,
// or for an office suite that has no window system, no program could show the file, so it is
// kNotTaken at once, without starting anything.
FileOpening StartFileProgram(const std::string& program, const std::string& path);

// Opens the file with xdg-open; when that fails and the file is a workbook or a document (.xls,
// .xlsx, .xlsm, .csv, .doc, .docx, .rtf, letter case ignored), with the office suite's soffice.
// Returns what became of the file.
FileOpening OpenWithDesktop(const std::string& path,
                            const FileProgramStart& start = StartFileProgram);

}  // namespace platform
