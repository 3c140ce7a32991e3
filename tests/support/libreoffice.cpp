#include "support/libreoffice.h"

#include <cstdlib>
#include <filesystem>

#include "office/common/legacy_conversion.h"
#include "platform/file_io.h"

namespace corvane::testing {

bool HaveLibreOffice() {
  return !office::FindProgram("soffice").empty();
}

std::string Soffice(const std::string& profile_folder, std::string_view items) {
  office::LayLibreOfficeProfile(profile_folder, items);
  return "soffice -env:UserInstallation=file://" + profile_folder + " --headless";
}

std::string RecalculatedCsv(const std::string& folder, const std::string& file) {
  constexpr std::string_view kRecalculate =
      R"(<item oor:path="/org.openoffice.Office.Calc/Formula/Load">)"
      R"(<prop oor:name="OOXMLRecalcMode" oor:op="fuse"><value>0</value></prop></item>)";
  const std::string out = folder + "/out";
  const std::string cmd = "cd '" + folder + "' && " + Soffice(folder + "/profile", kRecalculate) +
                          " --convert-to csv --outdir '" + out + "' '" + file + "' >/dev/null 2>&1";
  if (std::system(cmd.c_str()) != 0) return "";
  const std::string csv = out + "/" + std::filesystem::path(file).stem().string() + ".csv";
  if (!std::filesystem::exists(csv)) return "";
  return platform::ReadWholeFile(csv);
}

}  // namespace corvane::testing
