/*
 * Translates the errno of a failed system call into a run-time error number and wraps that number
 * in a RuntimeError carrying the standard description.
 */
#include "platform/runtime/file_error.h"

#include <cerrno>

namespace platform::runtime {

int file_error_number(int errno_value, int fallback) {
    switch (errno_value) {
        case ENOENT:
            return err::kFileNotFound;
        case ENOTDIR:
            return err::kPathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
            return err::kPermissionDenied;
        case ENOSPC:
        // An exhausted quota or a file grown past the size limit also counts as a full disk.
        case EDQUOT:
        case EFBIG:
            return err::kDiskFull;
        case ENAMETOOLONG:
            return err::kBadFileName;
        case EMFILE:
        case ENFILE:
            return err::kTooManyFiles;
        case EIO:
            return err::kDeviceIO;
        case ENOMEM:
            return err::kOutOfMemory;
        default:
            // Any errno not listed, 0 included, gives the caller's fallback, which is 75 unless
            // another is passed.
            return fallback;
    }
}

RuntimeError file_error(int errno_value, int fallback) {
    return RuntimeError(file_error_number(errno_value, fallback));
}

}  // namespace platform::runtime
