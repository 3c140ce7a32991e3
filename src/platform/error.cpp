#include "platform/error.h"

#include <exception>
#include <new>

namespace office {

void RethrowAsOfficeError(const std::string& what, ForeignFailureNumbers numbers) {
  try {
    throw;
  } catch (const Error&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw Error(numbers.out_of_memory, "There is not enough memory to " + what + ".");
  } catch (const std::exception& e) {
    throw Error(numbers.other, "Cannot " + what + ": " + e.what() + ".");
  }
}

}  // namespace office
