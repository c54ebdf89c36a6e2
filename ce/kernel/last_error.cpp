/*
 * Holds each thread's last error code and translates the host's errno values into the codes that
 * programs expect.
 */
#include "ce/kernel/last_error.h"

#include <cerrno>

namespace {
// One value per thread, so a failure in one thread does not overwrite the code another is about to
// read.
thread_local DWORD last_error = ERROR_SUCCESS;
}

DWORD GetLastError() {
    return last_error;
}

void SetLastError(DWORD error) {
    last_error = error;
}

namespace ce {

// Several host errors share one code, so the translation cannot be reversed: EACCES, EPERM, EROFS
// and ELOOP all become ERROR_ACCESS_DENIED.
DWORD error_from_errno(int error) {
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case ELOOP:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
        return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
        return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE:
        return ERROR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
        return ERROR_DISK_FULL;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG:
        return ERROR_FILENAME_EXCED_RANGE;
    case EBADF:
        return ERROR_INVALID_HANDLE;
    case EINVAL:
        return ERROR_INVALID_PARAMETER;
    case ETIMEDOUT:
        return ERROR_TIMEOUT;
    case EPIPE:
        return ERROR_BROKEN_PIPE;
    case EBUSY:
        return ERROR_SHARING_VIOLATION;
    // An errno not listed, such as EIO, still gives a failure code and never ERROR_SUCCESS.
    default:
        return ERROR_GEN_FAILURE;
    }
}

} // namespace ce
