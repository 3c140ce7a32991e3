/*
 * Each thrower builds an office::Error from an office::err code and its text and throws it, so
 * none returns; ThrowDamagedWorkbook wraps its detail in ThrowExcelFailure's code.
 */
#include "office/excel/calc/failures.h"

#include <utility>

#include "platform/error.h"

namespace office::excel {

void ThrowExcelFailure(std::string text) {
  throw office::Error(office::err::kExcelFailure, std::move(text));
}

void ThrowDamagedWorkbook(const std::string& what) {
  ThrowExcelFailure("The workbook is damaged: " + what + ".");
}

void ThrowSubscriptOutOfRange() {
  throw office::Error(office::err::kSubscriptOutOfRange, "Subscript out of range");
}

void ThrowObjectNotSet() {
  throw office::Error(office::err::kObjectNotSet, "Object variable or With block variable not set");
}

}  // namespace office::excel
