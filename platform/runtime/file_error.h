#pragma once
// The run-time errors of failed file operations. The readers and writers of the platform
// layer report a system failure (an errno value) as the RuntimeError the command shows in
// its failure box, so "file not found", "permission denied" and "disk full" keep the numbers
// the command's users know.
#include "platform/runtime/error.h"

namespace platform::runtime {

// The error number for a failed file operation: 53 no such file, 76 a folder on the way is
// missing or not a folder, 70 permission denied or read-only file system, 61 disk full,
// 52 name too long, 67 too many open files, 57 input/output error; `fallback` for any other.
int file_error_number(int errno_value, int fallback = err::kPathFileAccess);

// A RuntimeError with that number and the run time's description of it.
RuntimeError file_error(int errno_value, int fallback = err::kPathFileAccess);

}  // namespace platform::runtime
