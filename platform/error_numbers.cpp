// SPDX-License-Identifier: Apache-2.0
// The meaning of a POSIX error number from an open, and the number for a
// name too long: shared by the POSIX backend and the memory backend, which
// answers with the same numbers.
#include "platform/platform.h"

#include <cerrno>

namespace platform {

OpenFailure classifyOpenError(int error) {
    switch (error) {
    case ENOENT:
    case ENOTDIR: return OpenFailure::notFound;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return OpenFailure::accessDenied;
    case EMFILE:
    case ENFILE: return OpenFailure::tooManyFiles;
    case ENXIO:
    case ENODEV: return OpenFailure::noDevice;
    case ENAMETOOLONG:
    case EINVAL:
    case EILSEQ: return OpenFailure::badName;
    default: return OpenFailure::other;
    }
}

int nameTooLongError() { return ENAMETOOLONG; }

}  // namespace platform
