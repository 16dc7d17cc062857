#pragma once
// RuntimeError: a failure of the run time, carrying the error number the command and the
// host see (5, 6, 9, 13 ...) and a short description. Errors cross the boundaries of the
// control and the command as this type; at the host boundary they become an error result
// carrying the same number and text.
#include <stdexcept>
#include <string>

namespace platform::runtime {

namespace err {
constexpr int kInvalidCall = 5;  // invalid procedure call or argument
constexpr int kOverflow = 6;     // overflow
constexpr int kOutOfMemory = 7;
constexpr int kSubscript = 9;  // subscript out of range
constexpr int kDivisionByZero = 11;
constexpr int kTypeMismatch = 13;
constexpr int kBadFileName = 52;
constexpr int kFileNotFound = 53;
constexpr int kFileAlreadyOpen = 55;
constexpr int kDeviceIO = 57;
constexpr int kDiskFull = 61;
constexpr int kInputPastEnd = 62;
constexpr int kTooManyFiles = 67;
constexpr int kPermissionDenied = 70;
constexpr int kPathFileAccess = 75;
constexpr int kPathNotFound = 76;
constexpr int kObjectNotSet = 91;
constexpr int kInvalidPattern = 93;  // invalid pattern string
constexpr int kAutomation = 440;     // a call to another component failed
}  // namespace err

// The project's own description of an error number; a generic text for unknown numbers.
std::string error_description(int number);

class RuntimeError : public std::runtime_error {
  public:
    // An error with the run time's own description of its number.
    explicit RuntimeError(int number);
    // An error with a description of the raiser's choosing.
    RuntimeError(int number, std::string description);

    int number() const { return number_; }
    const std::string& description() const { return description_; }

  private:
    int number_;
    std::string description_;
};

}  // namespace platform::runtime
