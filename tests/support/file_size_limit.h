// The file-size limit (RLIMIT_FSIZE) of this process, which binds root as well: a
// write past it fails, or ends the process by SIGXFSZ unless that is ignored.
#pragma once

#include <sys/resource.h>

namespace testsupport {

inline void LimitFileSize(rlim_t bytes)
{
    rlimit limit {};
    getrlimit(RLIMIT_FSIZE, &limit);
    limit.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limit);
}

} // namespace testsupport
