// office::Error: a failure raised by the office layer or the platform layer, carrying the number
// that Word, Excel or Visual Basic would raise for it, so handlers can switch on the number.
#pragma once

#include <exception>
#include <string>
#include <utility>

namespace office {

// Every error number the program raises, with the member or statement that raises it. Handlers
// switch on these numbers as the procedures they were written from do.
namespace err {
// Visual Basic
inline constexpr long kInvalidCall = 5;
inline constexpr long kOverflow = 6;  // a number too large for its type
inline constexpr long kSubscriptOutOfRange = 9;
inline constexpr long kTypeMismatch = 13;
inline constexpr long kInternalError = 51;  // a failure that is no office::Error
inline constexpr long kFileNotFound = 53;
inline constexpr long kFileAlreadyExists = 58;
inline constexpr long kPermissionDenied = 70;
inline constexpr long kPathNotFound = 76;
inline constexpr long kObjectNotSet = 91;           // a member of an object that is not there
inline constexpr long kInvalidPropertyValue = 380;  // a control property set out of its range
inline constexpr long kInvalidPropertyIndex = 381;  // a list index outside the list
inline constexpr long kCannotCreateObject = 429;
inline constexpr long kKeyAlreadyUsed = 457;  // Collection.Add with a key already in use
// Excel
inline constexpr long kExcelFailure = 1004;
// Word
inline constexpr long kBadFileName = 4160;     // Documents.Item of a document not open
inline constexpr long kCommandFailed = 4198;   // a save the user cancelled, or could not name
inline constexpr long kNoDocumentOpen = 4248;  // ActiveDocument with no document open
inline constexpr long kNotAvailable = 4605;    // Copy with nothing selected, Paste from nothing
inline constexpr long kFolderNotWritable = 5156;
inline constexpr long kDocumentNotFound = 5174;
inline constexpr long kOutOfMemory = 5287;
inline constexpr long kFileCorrupt = 5792;      // a file that is damaged or no Word document
inline constexpr long kObjectDeleted = 5825;    // a member of a closed document or gone object
inline constexpr long kBadBookmarkName = 5828;  // Bookmarks.Add with an invalid name
inline constexpr long kBookmarkMissing = 5941;
}  // namespace err

class Error : public std::exception {
 public:
  Error(long number, std::string description)
      : number_(number), description_(std::move(description)) {}

  long Number() const noexcept { return number_; }
  const std::string& Description() const noexcept { return description_; }
  const char* what() const noexcept override { return description_.c_str(); }

 private:
  long number_;
  std::string description_;
};

// Runs statements the way a procedure does whose every statement ignores its own failure: an
// office::Error thrown by one statement is swallowed (and remembered) and the next one runs.
// Any other exception is a programming fault and propagates.
class ResumeNext {
 public:
  template <class Statement>
  void operator()(Statement&& statement) {
    try {
      std::forward<Statement>(statement)();
    } catch (const Error& e) {
      last_error_number_ = e.Number();
      last_error_description_ = e.Description();
    }
  }

  // The number of the last failure swallowed, 0 when none (Visual Basic's Err.Number).
  long LastErrorNumber() const { return last_error_number_; }
  const std::string& LastErrorDescription() const { return last_error_description_; }
  void Clear() {
    last_error_number_ = 0;
    last_error_description_.clear();
  }

 private:
  long last_error_number_ = 0;
  std::string last_error_description_;
};

// How an engine numbers a failure of a file call that is not an office::Error of its own.
struct ForeignFailureNumbers {
  long out_of_memory;  // std::bad_alloc
  long other;          // anything else: a file-system error, a library's exception
};

// Throws the standard exception being handled as an office::Error: an office::Error as it is, any
// other as the number `numbers` gives it, with a description that names what failed (`what`:
// "save the file /x/grades.xls"). Call it only inside a catch block of std::exception.
[[noreturn]] void RethrowAsOfficeError(const std::string& what, ForeignFailureNumbers numbers);

// Runs an engine call on a file (an open, a save, a close) so that no standard exception but
// office::Error leaves it: running out of memory, a file-system error or any library's exception
// becomes an office::Error naming the file. `what` says what the call does ("open the file
// /x/exam.doc"). What is no std::exception can only come from the program's own callbacks (a save
// prompt ending the program at once) and passes as it is.
template <class Call>
decltype(auto) CallOnFile(const std::string& what, ForeignFailureNumbers numbers, Call&& call) {
  try {
    return std::forward<Call>(call)();
  } catch (const std::exception&) {
    RethrowAsOfficeError(what, numbers);
  }
}

}  // namespace office
