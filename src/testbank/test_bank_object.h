// testbank::TestBankObject: one Word document of a testbank title, as its settings file lists it.
#pragma once

#include <string>

namespace testbank {

struct TestBankObject {
  std::string WordFileName;  // the document's file name inside the testbank folder
  std::string PartCodeList;  // the part codes of its questions, searched as text
};

}  // namespace testbank
