#include "testbank/q_code_list.h"

namespace testbank {

QCode& QCodeList::Add(std::string CodeName) {
  QCode code;
  code.CodeName(std::move(CodeName));
  return codes_.Add(std::move(code));
}

}  // namespace testbank
