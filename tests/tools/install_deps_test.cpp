// tools/install-deps.sh waits while another package manager run holds its
// lock, as automatic updates do at a fresh desktop's first boot. The lock
// here is a private file that a test process holds; apt-get, dpkg-query and
// id are stand-ins, so nothing is installed and no root is needed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "lists/list_test_support.h"
#include "tools/command.h"

namespace lex::test {
namespace {

const fs::path kScript = fs::path(LEXIMORA_SOURCE_DIR) / "tools" / "install-deps.sh";

// A process that holds a write lock on file (as apt and dpkg lock theirs)
// for holdMs, then writes marker and lets go by ending.
class LockHolder {
public:
    LockHolder(const fs::path& file, int holdMs, const fs::path& marker) {
        int ready[2];
        if (pipe(ready) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            prctl(PR_SET_PDEATHSIG, SIGKILL);
            close(ready[0]);
            const int fd = open(file.c_str(), O_RDWR | O_CREAT, 0644);
            struct flock lock {};
            lock.l_type = F_WRLCK;
            lock.l_whence = SEEK_SET;
            const char held = fd >= 0 && fcntl(fd, F_SETLK, &lock) == 0 ? 'y' : 'n';
            if (write(ready[1], &held, 1) != 1) _exit(1);
            usleep(static_cast<useconds_t>(holdMs) * 1000);
            close(open(marker.c_str(), O_WRONLY | O_CREAT, 0644));
            _exit(0);
        }
        close(ready[1]);
        char held = 'n';
        if (read(ready[0], &held, 1) != 1) held = 'n';
        close(ready[0]);
        held_ = held == 'y';
    }
    ~LockHolder() {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    LockHolder(const LockHolder&) = delete;
    LockHolder& operator=(const LockHolder&) = delete;
    bool held() const { return held_; }

private:
    pid_t pid_ = -1;
    bool held_ = false;
};

TEST(InstallDeps, WaitsWhileThePackageManagerIsLocked) {
    TempDir dir;
    const fs::path bin = dir.path() / "bin";
    const fs::path lock = dir.path() / "lock-frontend";
    const fs::path released = dir.path() / "released";
    const fs::path log = dir.path() / "apt-get.log";
    fs::create_directories(bin);
    // Nothing is installed, and the script may install.
    writeText(bin / "dpkg-query", "#!/bin/sh\nexit 1\n");
    writeText(bin / "id", "#!/bin/sh\necho 0\n");
    // apt-get says whether it ran before the other run let go of the lock.
    writeText(bin / "apt-get", "#!/bin/sh\nif [ -e '" + released.string() +
                                   "' ]; then when=after; else when=before; fi\n"
                                   "echo \"$when $*\" >> '" +
                                   log.string() + "'\n");
    for (const char* tool : {"dpkg-query", "id", "apt-get"}) {
        fs::permissions(bin / tool, fs::perms::owner_all);
    }
    const auto run = [&](const std::string& wait) {
        const std::string path = bin.string() + ":" + std::getenv("PATH");
        return runCommand({"bash", kScript.string(), "run"},
                          {dir.path(),
                           "",
                           {{"PATH", path},
                            {"LEXIMORA_APT_LOCKS", "/nonexistent/lock " + lock.string()},
                            {"LEXIMORA_APT_LOCK_WAIT", wait}}});
    };

    {
        // Held for two seconds: the script says it waits, then installs.
        const LockHolder holder(lock, 2000, released);
        ASSERT_TRUE(holder.held());
        const CommandResult r = run("60");
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find("another package manager run holds " + lock.string()),
                  std::string::npos)
            << r.err;
        EXPECT_NE(r.err.find("waiting for it to finish, up to 60 seconds"), std::string::npos);
        const std::string calls = readText(log);
        EXPECT_EQ(calls.rfind("after -o DPkg::Lock::Timeout=", 0), 0u) << calls;
        EXPECT_NE(calls.find(" update -qq\nafter -o DPkg::Lock::Timeout="), std::string::npos)
            << calls;
        EXPECT_NE(calls.find(" install -y -qq build-essential cmake"), std::string::npos) << calls;
    }
    fs::remove(log);
    fs::remove(released);
    {
        // Held past the time allowed: the script gives up and says why.
        const LockHolder holder(lock, 20000, released);
        ASSERT_TRUE(holder.held());
        const CommandResult r = run("1");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(lock.string() + " is still locked after 1 seconds"), std::string::npos)
            << r.err;
        EXPECT_FALSE(fs::exists(log));
    }
    // Free: no waiting and no word about it.
    const CommandResult r = run("60");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    EXPECT_NE(readText(log).find("install"), std::string::npos);
}

}  // namespace
}  // namespace lex::test
