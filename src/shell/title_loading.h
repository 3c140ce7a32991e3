// Loading the testbank title at start-up: the last-title file into the title globals, and the
// title's settings file into the current testbank with the names derived from it.
#pragma once

#include <string>

namespace shell {

class Program;

// Reads the last-title file of the data folder into sTitle, sIniFile, sTestBankDir and
// sTitleCode (a key's last line wins; other lines are skipped), after giving oTestBank a new,
// empty collection. A key line without "/\" or a key left empty shows the malformed-record box;
// start-up then goes on. Throws office::Error 53 when the file is missing.
void ReadLastTitleUsed(Program& program);

// Builds oTestBank from the title's settings file (a failure while reading it keeps what was read
// before it), or, when that file is missing, says so and shows the title window instead of the
// working screen. Then derives the catalog, user-question catalog and workbook names, clears
// bWebCTMode and sends new documents to the user documents folder. Never throws.
void LoadTestBank(Program& program);

// Sets sCatalogFile and sTestBankWorkbook from oTestBank's CAT and XL values, or to the title
// code followed by "Catalog.doc" and ".xls" where there is none, and sTQCatalogFile to the title
// code followed by "TQcatalog.doc".
void SetTitleFileNames(Program& program);

// Replaces the last-title file with its four lines: TITLE, TESTBANKDIR, INIFILE, STITLECODE.
// Throws office::Error 76 when the folder is missing, 70 or 5156 when it cannot be written; the
// old file then stays as it was.
void WriteLastTitleFile(const std::string& path, const std::string& title,
                        const std::string& test_bank_dir, const std::string& ini_file,
                        const std::string& title_code);

}  // namespace shell
