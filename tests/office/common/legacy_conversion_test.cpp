// Legacy conversion through a stand-in converter: a shell script that "converts" by writing the
// file the converter would write, or fails, or takes too long; and a converter that is missing.
#include "office/common/legacy_conversion.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/error.h"
#include "platform/process.h"
#include "support/temp_dir.h"

namespace office {
namespace {

namespace fs = std::filesystem;
using corvane::testing::TempDir;

constexpr long kErrorNumber = 5792;  // any number: the conversion throws the one it is given

// A converter that takes the converter's arguments (--convert-to <extension> --outdir <folder>,
// the file last), runs `before`, writes "converted <file name>: <its bytes>" as
// <folder>/<stem>.<extension> and runs `after`.
std::string Converter(const std::string& before, const std::string& after) {
  return "#!/bin/sh\n" + before +
         "\n"
         "while [ $# -gt 1 ]; do\n"
         "  case \"$1\" in\n"
         "    --convert-to) ext=$2 ;;\n"
         "    --outdir) out=$2 ;;\n"
         "  esac\n"
         "  shift\n"
         "done\n"
         "name=$(basename \"$1\")\n"
         "{ printf 'converted %s: ' \"$name\"; cat \"$1\"; } > \"$out/${name%.*}.$ext\"\n" +
         after + "\n";
}

class LegacyConversionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The converter's private folders go under a temporary folder of the test's own.
    fs::create_directory(temp);
    setenv("TMPDIR", temp.c_str(), 1);
  }
  void TearDown() override { unsetenv("TMPDIR"); }

  // Installs a converter script and returns settings that run it.
  ConversionSettings Install(const std::string& script, int timeout_seconds = 30) {
    const std::string path = dir.WriteFile("converter" + std::to_string(++scripts), script);
    fs::permissions(path, fs::perms::owner_all);
    return {path, timeout_seconds, nullptr};
  }
  bool TempFolderEmpty() const { return fs::is_empty(temp); }

  TempDir dir;
  const std::string temp = dir.File("tmp");
  const std::string bytes = "\xD0\xCF\x11\xE0 legacy bytes";
  const std::string legacy = dir.WriteFile("My Exams/exam 1.doc", bytes);
  int scripts = 0;
};

TEST_F(LegacyConversionTest, TheConverterWritesTheFileThatIsReturned) {
  // What is converted is the bytes read before, whatever the path holds by now.
  dir.WriteFile("My Exams/exam 1.doc", "changed since it was read");
  const auto converted =
      ConvertThroughLibreOffice(legacy, bytes, "docx", Install(Converter("", "")), kErrorNumber);
  ASSERT_TRUE(converted);
  EXPECT_EQ(*converted, "converted exam 1.doc: " + bytes);
  EXPECT_TRUE(TempFolderEmpty()) << "the private folder is removed";
}

TEST_F(LegacyConversionTest, AConverterThatFailsOrTakesTooLongIsAnErrorWithTheCommandByHand) {
  struct Case {
    const char* name;
    std::string script;
    int timeout_seconds;
  };
  const Case cases[] = {
      {"it exits with an error", Converter("", "exit 3"), 30},
      {"it writes nothing", Converter("exit 0", ""), 30},
      {"it runs past the timeout", Converter("sleep 4", ""), 1},
  };
  for (const Case& c : cases) {
    try {
      ConvertThroughLibreOffice(legacy, bytes, "docx", Install(c.script, c.timeout_seconds),
                                kErrorNumber);
      ADD_FAILURE() << c.name << ": converted";
    } catch (const Error& e) {
      EXPECT_EQ(e.Number(), kErrorNumber) << c.name;
      EXPECT_NE(e.Description().find(legacy), std::string::npos) << c.name;
      EXPECT_NE(e.Description().find(ConversionCommand(legacy, "docx")), std::string::npos)
          << c.name << ": " << e.Description();
    }
    EXPECT_TRUE(TempFolderEmpty()) << c.name << ": the private folder is removed";
  }
}

TEST_F(LegacyConversionTest, AMissingConverterIsNoConversionAtAll) {
  // Callers tell the user that LibreOffice is missing and how to convert by hand.
  const std::string not_executable = dir.WriteFile("soffice", Converter("", ""));
  for (const std::string& program : {dir.File("no-such-soffice"), not_executable}) {
    const ConversionSettings settings{program, 30, nullptr};
    EXPECT_EQ(ConvertThroughLibreOffice(legacy, bytes, "docx", settings, kErrorNumber),
              std::nullopt)
        << program;
  }
  EXPECT_EQ(ConversionCommand(legacy, "xlsx"), "soffice --headless --convert-to xlsx --outdir \"" +
                                                   dir.File("My Exams") + "\" \"" + legacy + "\"");
}

TEST_F(LegacyConversionTest, AProgramIsFoundByPathOrOnThePath) {
  const ConversionSettings installed = Install(Converter("", ""));
  const std::string old_path = getenv("PATH") ? getenv("PATH") : "";
  setenv("PATH", ("/nonexistent:" + dir.Path()).c_str(), 1);
  const std::string found = FindProgram(fs::path(installed.soffice).filename().string());
  const std::string missing = FindProgram("no-such-program");
  setenv("PATH", old_path.c_str(), 1);
  EXPECT_EQ(found, installed.soffice);
  EXPECT_EQ(missing, "");
  EXPECT_EQ(FindProgram(installed.soffice), installed.soffice);
}

// A converter that takes several files in one run: for each it writes "converted <file name>" as
// <folder>/<stem>.<extension> and logs the name, then logs "run"; `after` runs at its end.
std::string ManyConverter(const std::string& log, const std::string& after = "") {
  return "#!/bin/sh\n"
         "while [ $# -gt 0 ]; do\n"
         "  case \"$1\" in\n"
         "    --convert-to) ext=$2; shift ;;\n"
         "    --outdir) out=$2; shift ;;\n"
         "    -*) ;;\n"
         "    *) name=$(basename \"$1\")\n"
         "       printf 'converted %s' \"$name\" > \"$out/${name%.*}.$ext\"\n"
         "       echo \"$name\" >> '" +
         log +
         "' ;;\n"
         "  esac\n"
         "  shift\n"
         "done\n"
         "echo run >> '" +
         log + "'\n" + after + "\n";
}

TEST_F(LegacyConversionTest, FilesConvertedAheadInOneRunOpenWithoutAnother) {
  const std::string log = dir.File("converter.log");
  ConversionSettings settings = Install(ManyConverter(log));
  const std::string one = dir.WriteFile("lists/one.xls", "\xD0\xCF\x11\xE0 one");
  const std::string two = dir.WriteFile("lists/two.xls", "\xD0\xCF\x11\xE0 two");
  const std::string other_one = dir.WriteFile("other/one.xls", "\xD0\xCF\x11\xE0 other");

  ConvertAhead({one, two, other_one}, "xlsx", settings);
  // The two files named "one" would meet in the converter's folder: the second has a run of its
  // own.
  EXPECT_EQ(TempDir::ReadFile(log), "one.xls\ntwo.xls\nrun\none.xls\nrun\n");
  EXPECT_TRUE(TempFolderEmpty());
  const ConversionSettings copy = settings;
  for (const std::string& file : {one, two, other_one}) {
    EXPECT_EQ(ConvertThroughLibreOffice(file, TempDir::ReadFile(file), "xlsx", copy, kErrorNumber),
              "converted " + fs::path(file).filename().string());
  }
  EXPECT_EQ(TempDir::ReadFile(log), "one.xls\ntwo.xls\nrun\none.xls\nrun\n");

  // Another extension, or a file changed since, is converted anew.
  ConvertThroughLibreOffice(one, TempDir::ReadFile(one), "docx", settings, kErrorNumber);
  dir.WriteFile("lists/two.xls", "\xD0\xCF\x11\xE0 two, downloaded again");
  ConvertThroughLibreOffice(two, TempDir::ReadFile(two), "xlsx", settings, kErrorNumber);
  EXPECT_EQ(TempDir::ReadFile(log),
            "one.xls\ntwo.xls\nrun\none.xls\nrun\none.xls\nrun\ntwo.xls\nrun\n");
}

TEST_F(LegacyConversionTest, AFailedRunOrAMissingConverterConvertsNothingAhead) {
  const std::string log = dir.File("converter.log");
  ConversionSettings failing = Install(ManyConverter(log, "exit 3"));
  ConvertAhead({legacy}, "docx", failing);
  ASSERT_TRUE(failing.converted_ahead);
  EXPECT_TRUE(failing.converted_ahead->empty());
  EXPECT_TRUE(TempFolderEmpty());

  ConversionSettings missing{dir.File("no-such-soffice"), 30, nullptr};
  ConvertAhead({legacy}, "docx", missing);
  EXPECT_EQ(missing.converted_ahead, nullptr);
}

// LibreOffice runs a graphics self-test, seconds long, at every start on a profile it has not
// run on; on a laid profile it starts as on one it has, and keeps the registry items given.
TEST(LibreOfficeProfile, ALaidProfileStartsWithoutTheFirstStartChecks) {
  const std::string soffice = FindProgram("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice is not installed";
  TempDir dir;
  const std::string text = dir.WriteFile("note.txt", "A note\n");
  const std::string profile = dir.File("profile");
  constexpr char kItem[] =
      R"(<item oor:path="/org.openoffice.Office.Common/Misc"><prop oor:name="UseLocking")"
      R"( oor:op="fuse"><value>false</value></prop></item>)";
  LayLibreOfficeProfile(profile, kItem);
  EXPECT_EQ(platform::RunProgram({soffice, "-env:UserInstallation=file://" + profile, "--headless",
                                  "--convert-to", "docx", "--outdir", dir.Path(), text},
                                 std::chrono::seconds(120)),
            0);
  EXPECT_TRUE(fs::exists(dir.File("note.docx")));
  EXPECT_FALSE(fs::exists(profile + "/user/GraphicsRenderTests.log"));
  EXPECT_NE(TempDir::ReadFile(profile + "/user/registrymodifications.xcu").find("UseLocking"),
            std::string::npos);
}

TEST(IsCompoundFile, OnlyTheCompoundFileSignature) {
  EXPECT_TRUE(IsCompoundFile(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + "rest"));
  EXPECT_FALSE(IsCompoundFile("PK\x03\x04 a ZIP package"));
  EXPECT_FALSE(IsCompoundFile(std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A", 7)));
  EXPECT_FALSE(IsCompoundFile(""));
}

}  // namespace
}  // namespace office
