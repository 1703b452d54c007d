// Stand-ins for the link and rename system calls that a test can make fail, as
// on a file system without hard links (FAT, some network mounts) or one that
// refuses a rename. The test program's own definitions take the place of the C
// library's for every caller in the program. Include in one source file of a
// test program only.
#pragma once

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace testsupport {

// While set, link() fails with EPERM, as it does on FAT. (Qt's own save file
// names its unnamed temporary file through linkat(), which is left alone: on
// FAT there is no unnamed file and Qt renames a named one instead.)
inline bool refuseHardLinks = false;
// While set, rename() fails with EPERM.
inline bool refuseRenames = false;

} // namespace testsupport

extern "C" int link(const char* from, const char* to) noexcept
{
    if (testsupport::refuseHardLinks) {
        errno = EPERM;
        return -1;
    }
    return int(syscall(SYS_linkat, AT_FDCWD, from, AT_FDCWD, to, 0));
}

extern "C" int rename(const char* from, const char* to) noexcept
{
    if (testsupport::refuseRenames) {
        errno = EPERM;
        return -1;
    }
    return renameat(AT_FDCWD, from, AT_FDCWD, to);
}
