// Loaded with LD_PRELOAD: a system whose file systems cannot rename without
// replacing (renameat2 fails with EINVAL), as some network and older file
// systems do. When LEXIMORA_SHIM_APPEARS names a file, it is made just
// before the failing call, as another program could make it between a
// writer's check and its move.
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>

extern "C" int renameat2(int /*olddirfd*/, const char* /*oldpath*/, int /*newdirfd*/,
                         const char* /*newpath*/, unsigned int /*flags*/) {
    const char* appears = std::getenv("LEXIMORA_SHIM_APPEARS");
    if (appears != nullptr && appears[0] != '\0') {
        const int fd = ::open(appears, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0) {
            static constexpr char kTheirs[] = "another program's file";
            if (::write(fd, kTheirs, sizeof kTheirs - 1) < 0) std::perror("no_renameat2");
            ::close(fd);
        }
    }
    errno = EINVAL;
    return -1;
}
