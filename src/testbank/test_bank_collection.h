// testbank::TestBankCollection: a testbank title in memory, as its settings file describes it: the
// names of the title's workbook, catalog and documents folder, and its Word documents in the
// order of their lines, each with the part codes it holds.
#pragma once

#include <string>

#include "testbank/collection.h"
#include "testbank/test_bank_object.h"

namespace testbank {

class TestBankCollection {
 public:
  using iterator = Collection<TestBankObject>::iterator;
  using const_iterator = Collection<TestBankObject>::const_iterator;

  // The settings file's name inside the testbank folder.
  const std::string& IniFileName() const { return ini_file_name_; }
  void IniFileName(std::string name) { ini_file_name_ = std::move(name); }
  const std::string& TestBankDir() const { return test_bank_dir_; }
  void TestBankDir(std::string folder) { test_bank_dir_ = std::move(folder); }
  // The folder of the DOCDIR statement.
  const std::string& NewDocDir() const { return new_doc_dir_; }
  void NewDocDir(std::string folder) { new_doc_dir_ = std::move(folder); }
  // The file name of the CAT statement.
  const std::string& CatalogName() const { return catalog_name_; }
  void CatalogName(std::string name) { catalog_name_ = std::move(name); }
  // The file name of the XL statement.
  const std::string& ExcelFileName() const { return excel_file_name_; }
  void ExcelFileName(std::string name) { excel_file_name_ = std::move(name); }

  // The WordFileName of the first document whose part codes contain FindThisCode (ignoring
  // case; an empty code is found in any text that is not empty), else "FileNotFound".
  std::string FindFileNameForThisCode(const std::string& FindThisCode) const;

  // Reads the settings file TestBankDir/IniFileName into this collection: XL, CAT and DOCDIR
  // statements into their properties, "#" lines skipped, every other line a document appended.
  // Throws office::Error 53 when the file is missing, 9 at the first line without "/\" (an empty
  // line too); what the lines above it gave stays stored.
  void LoadIniData();

  // Appends a document, under sKey when it is not empty. Throws office::Error 457 for a key in
  // use. The reference stays valid until a document is removed.
  TestBankObject& Add(std::string WordFileName, std::string PartCodeList,
                      const std::string& sKey = {});
  // The document at a position from 1, or under a key. Throws office::Error 9 when there is none.
  TestBankObject& Item(long vntIndexKey) { return documents_.Item(vntIndexKey); }
  const TestBankObject& Item(long vntIndexKey) const { return documents_.Item(vntIndexKey); }
  TestBankObject& Item(const std::string& vntIndexKey) { return documents_.Item(vntIndexKey); }
  TestBankObject& operator()(long vntIndexKey) { return Item(vntIndexKey); }
  long Count() const { return documents_.Count(); }
  // Removes the document at a position or under a key. Throws office::Error 9 when there is none.
  void Remove(long vntIndexKey) { documents_.Remove(vntIndexKey); }
  void Remove(const std::string& vntIndexKey) { documents_.Remove(vntIndexKey); }

  iterator begin() { return documents_.begin(); }
  iterator end() { return documents_.end(); }
  const_iterator begin() const { return documents_.begin(); }
  const_iterator end() const { return documents_.end(); }

 private:
  std::string ini_file_name_;
  std::string test_bank_dir_;
  std::string new_doc_dir_;
  std::string catalog_name_;
  std::string excel_file_name_;
  Collection<TestBankObject> documents_;
};

}  // namespace testbank
