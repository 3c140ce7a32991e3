#include "support/libreoffice.h"

#include "office/common/legacy_conversion.h"

namespace corvane::testing {

bool HaveLibreOffice() {
  return !office::FindProgram("soffice").empty();
}

std::string Soffice(const std::string& profile_folder, std::string_view items) {
  office::LayLibreOfficeProfile(profile_folder, items);
  return "soffice -env:UserInstallation=file://" + profile_folder + " --headless";
}

}  // namespace corvane::testing
