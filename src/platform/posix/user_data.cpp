/*
 * Looks up the user's data folder in the environment, creates a chain of folders, and reads the
 * clock with its UTC offset; the functions share no state.
 */
#include "platform/posix/user_data.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

namespace lex::posix {

std::string userDataDirectory() {
    const char* data = std::getenv("XDG_DATA_HOME");
    if (data != nullptr && data[0] == '/') return data;
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') return std::string(home) + "/.local/share";
    return {};
}

int makeDirectories(const std::string& path) {
    // Searching from 1 passes over the root slash: "/a/b" makes "/a", then, with slash at npos,
    // the whole path.
    for (size_t slash = path.find('/', 1);; slash = path.find('/', slash + 1)) {
        const std::string part = path.substr(0, slash);
        if (!part.empty() && ::mkdir(part.c_str(), S_IRWXU) != 0 && errno != EEXIST) {
            return errno;
        }
        if (slash == std::string::npos) break;
    }
    struct stat info {};
    // EEXIST also comes for a plain file, so the finished path must still prove to be a folder.
    if (::stat(path.c_str(), &info) != 0) return errno;
    return S_ISDIR(info.st_mode) ? 0 : ENOTDIR;
}

WallTime wallClockNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (::localtime_r(&now, &local) == nullptr) return {static_cast<int64_t>(now), 0};
    return {static_cast<int64_t>(now), static_cast<int32_t>(local.tm_gmtoff)};
}

}  // namespace lex::posix
