#include "platform/associated_program.h"

#include <sys/stat.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace platform {
namespace {

using corvane::testing::TempDir;

TEST(OpenWithAssociatedProgram, PassesThePathAsOneArgumentWithoutAShell) {
  TempDir dir;
  const std::string record = dir.File("args.txt");
  const std::string launcher =
      dir.WriteFile("launcher.sh", "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" + record + "'\n");
  chmod(launcher.c_str(), 0755);
  // Were a shell involved, the command substitution would create the file "owned".
  const std::string path = dir.Path() + "/help file $(touch " + dir.File("owned") + ");.pdf";

  ASSERT_TRUE(OpenWithAssociatedProgram(path, launcher).Taken());
  for (int i = 0; i < 200 && TempDir::ReadFile(record).empty(); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(TempDir::ReadFile(record), "1|" + path);
  EXPECT_FALSE(std::filesystem::exists(dir.File("owned")));
}

TEST(OpenWithAssociatedProgram, MissingLauncherReportsFalse) {
  EXPECT_FALSE(OpenWithAssociatedProgram("/tmp/x.pdf", "corvane-no-such-launcher").Taken());
}

// A launcher that fails at once (no program for the file) did not take it; one that exits well
// handed it over, and one that still runs when the grace time is over (it waits for the viewer it
// started) is showing it.
TEST(OpenWithAssociatedProgram, TheLaunchersEarlyExitDecides) {
  TempDir dir;
  struct Case {
    const char* script;
    FileOpening::Kind opening;
  };
  const Case cases[] = {
      {"#!/bin/sh\nexit 3\n", FileOpening::kNotTaken},
      {"#!/bin/sh\nkill -9 $$\n", FileOpening::kNotTaken},
      {"#!/bin/sh\nexit 0\n", FileOpening::kHandedOver},
      {"#!/bin/sh\nsleep 2\n", FileOpening::kShowing},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string launcher = dir.WriteFile("launcher" + std::to_string(++n), c.script);
    chmod(launcher.c_str(), 0755);
    EXPECT_EQ(
        OpenWithAssociatedProgram("/tmp/x.pdf", launcher, std::chrono::milliseconds(500)).kind,
        c.opening)
        << c.script;
  }
}

// The environment's display names, set or unset for one test and put back after it.
class DisplayEnvironment {
 public:
  DisplayEnvironment() {
    for (std::size_t i = 0; i < kNames.size(); ++i) {
      const char* value = std::getenv(kNames[i]);
      saved_[i] = value ? std::optional<std::string>(value) : std::nullopt;
    }
  }
  ~DisplayEnvironment() {
    for (std::size_t i = 0; i < kNames.size(); ++i) Set(kNames[i], saved_[i]);
  }
  static void Set(const char* name, const std::optional<std::string>& value) {
    if (value)
      setenv(name, value->c_str(), 1);
    else
      unsetenv(name);
  }
  static constexpr std::array<const char*, 2> kNames = {"DISPLAY", "WAYLAND_DISPLAY"};

 private:
  std::array<std::optional<std::string>, 2> saved_;
};

// Without a display no program could show a window, so nothing is started and the answer comes
// at once; an empty name is no display.
TEST(StartFileProgram, StartsNothingWithoutADisplay) {
  TempDir dir;
  const std::string record = dir.File("started.txt");
  const std::string program =
      dir.WriteFile("program.sh", "#!/bin/sh\nprintf started > '" + record + "'\n");
  chmod(program.c_str(), 0755);
  DisplayEnvironment restore;
  struct Case {
    std::optional<std::string> display, wayland;
    bool opened;
  };
  const Case cases[] = {{std::nullopt, std::nullopt, false},
                        {"", "", false},
                        {":99", std::nullopt, true},
                        {std::nullopt, "wayland-0", true}};
  for (const Case& c : cases) {
    std::filesystem::remove(record);
    DisplayEnvironment::Set("DISPLAY", c.display);
    DisplayEnvironment::Set("WAYLAND_DISPLAY", c.wayland);
    EXPECT_EQ(HasDisplay(), c.opened);
    // The program ends at once: the file was handed over, but no window can be told of.
    EXPECT_EQ(StartFileProgram(program, "/tmp/x.xls").kind,
              c.opened ? FileOpening::kHandedOver : FileOpening::kNotTaken);
    for (int i = 0; c.opened && i < 200 && TempDir::ReadFile(record).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(std::filesystem::exists(record), c.opened);
  }
}

// An office suite built without a window system cannot show a file, however long it is given:
// it is not started and the answer comes at once. Found on PATH or through a link, a suite with a
// window-system plug-in, or a program that is no office suite, is started as before.
TEST(StartFileProgram, AnOfficeSuiteWithoutAWindowSystemIsNotStarted) {
  TempDir dir;
  std::filesystem::create_directories(dir.File("suite/program"));
  std::filesystem::create_directories(dir.File("bin"));
  const std::string record = dir.File("started.txt");
  const std::string soffice =
      dir.WriteFile("suite/program/soffice", "#!/bin/sh\nprintf started > '" + record + "'\n");
  chmod(soffice.c_str(), 0755);
  std::filesystem::create_symlink(soffice, dir.File("bin/soffice"));
  DisplayEnvironment restore;
  DisplayEnvironment::Set("DISPLAY", ":99");
  const char* path = std::getenv("PATH");
  const std::string saved_path = path ? path : "";
  setenv("PATH", dir.File("bin").c_str(), 1);
  struct Case {
    const char* what;
    std::vector<std::string> beside;  // files beside the suite's soffice
    std::string program;
    bool started;
  };
  const Case cases[] = {
      {"no plug-in, by name", {"soffice.bin"}, "soffice", false},
      {"no plug-in, through a link", {"soffice.bin"}, dir.File("bin/soffice"), false},
      {"a window-system plug-in", {"soffice.bin", "libvclplug_genlo.so"}, "soffice", true},
      {"no office suite", {}, "soffice", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (const char* file : {"soffice.bin", "libvclplug_genlo.so"})
      std::filesystem::remove(dir.File(std::string("suite/program/") + file));
    for (const std::string& file : c.beside) dir.WriteFile("suite/program/" + file, "");
    std::filesystem::remove(record);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(StartFileProgram(c.program, "/tmp/x.xls").Taken(), c.started);
    if (!c.started) {
      EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
    for (int i = 0; c.started && i < 200 && TempDir::ReadFile(record).empty(); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(std::filesystem::exists(record), c.started);
  }
  setenv("PATH", saved_path.c_str(), 1);
}

// Workbooks and documents the desktop has no program for (ours hold OOXML under .xls and .doc
// names, which the desktop may take for ZIP archives) go to the office suite; other files do not.
TEST(OpenWithDesktop, TheOfficeSuiteOpensWorkbooksAndDocumentsTheDesktopCannot) {
  struct Case {
    const char* path;
    bool desktop_opens;
    bool suite_opens;
    std::vector<std::string> started;
    bool opened;
  };
  const Case cases[] = {
      {"/g/roster.xls", true, true, {"xdg-open"}, true},
      {"/g/roster.xls", false, true, {"xdg-open", "soffice"}, true},
      {"/g/exam1_Ver2.DOC", false, true, {"xdg-open", "soffice"}, true},
      {"/t/copy.xlsx", false, false, {"xdg-open", "soffice"}, false},
      {"/d/Questerra.pdf", false, true, {"xdg-open"}, false},
      {"/g/Report.txt", false, true, {"xdg-open"}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> started;
    const auto start = [&](const std::string& program, const std::string& path) {
      EXPECT_EQ(path, c.path);
      started.push_back(program);
      return program == "xdg-open" ? c.desktop_opens : c.suite_opens;
    };
    EXPECT_EQ(OpenWithDesktop(c.path, start).Taken(), c.opened) << c.path;
    EXPECT_EQ(started, c.started) << c.path;
  }
}

}  // namespace
}  // namespace platform
