// The real program on a real X server (Xvfb): from its start to its end it
// maps exactly one window, that window carries the program's icon and its
// desktop entry's class from the moment it is mapped, and a close request
// ends the program through that same window. For each picture path, the OpenGL ones included, since
// SDL makes a window anew when a renderer needs one of another kind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "screen/graphics/program_icon.h"
#include "support/harness.h"

// Last: Xlib's macros (None, Bool, Status) would clash with names above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace lex {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string findXvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin";
    size_t start = 0;
    while (start <= dirs.size()) {
        const size_t end = std::min(dirs.find(':', start), dirs.size());
        const fs::path candidate = fs::path(dirs.substr(start, end - start)) / "Xvfb";
        if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
        start = end + 1;
    }
    return "";
}

// An X server of our own for the test's life.
class XServer {
public:
    XServer() {
        const std::string xvfb = findXvfb();
        if (xvfb.empty()) return;
        int fds[2];
        if (pipe(fds) != 0) return;
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            // It ends with the test, however the test ends, and keeps its
            // output out of the test's.
            prctl(PR_SET_PDEATHSIG, SIGTERM);
            const int nullFd = open("/dev/null", O_WRONLY);
            dup2(nullFd, STDOUT_FILENO);
            dup2(nullFd, STDERR_FILENO);
            const std::string fd = std::to_string(fds[1]);
            execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24",
                  "-nolisten", "tcp", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes its display number once it takes connections.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (!number.empty()) name_ = ":" + number;
    }
    ~XServer() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;
    const std::string& name() const { return name_; }

private:
    pid_t pid_ = -1;
    std::string name_;
};

struct Observed {
    std::vector<Window> mapped;  // one entry per MapNotify of a top-level window
    std::vector<uint32_t> icon;  // _NET_WM_ICON of the first mapped window as first seen
    std::string className;       // its WM_CLASS: instance and class, as "name/class"
    int exitStatus = -1;
};

// The icon property as 0xAARRGGBB: width, height, then the pixels.
std::vector<uint32_t> iconOf(Display* display, Window window) {
    const Atom net_wm_icon = XInternAtom(display, "_NET_WM_ICON", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<uint32_t> icon;
    if (XGetWindowProperty(display, window, net_wm_icon, 0, 1 << 20, False, XA_CARDINAL, &type,
                           &format, &count, &after, &data) == Success &&
        data && format == 32) {
        // Format 32 comes as longs.
        const auto* values = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count; ++i) icon.push_back(static_cast<uint32_t>(values[i]));
    }
    if (data) XFree(data);
    return icon;
}

std::string classOf(Display* display, Window window) {
    XClassHint hint{};
    if (XGetClassHint(display, window, &hint) == 0) return "";
    const std::string name = std::string(hint.res_name ? hint.res_name : "") + "/" +
                             (hint.res_class ? hint.res_class : "");
    if (hint.res_name) XFree(hint.res_name);
    if (hint.res_class) XFree(hint.res_class);
    return name;
}

// A window that is gone by the time it is asked about is no reason to end
// the test (Xlib's own handler would exit).
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

// Runs the program on display until it has shown its first screen, then
// asks it to close as a desktop would, and watches the root window all the
// while.
Observed runProgram(const std::string& display_name, const char* picture_path, const char* option) {
    Observed seen;
    Display* display = XOpenDisplay(display_name.c_str());
    if (!display) return seen;
    XSetErrorHandler(&ignoreXError);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    test::TempDir dir;
    const pid_t pid = fork();
    if (pid == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        setenv("DISPLAY", display_name.c_str(), 1);
        unsetenv("SDL_VIDEODRIVER");
        unsetenv("SDL_VIDEO_X11_WMCLASS");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        setenv("LEXIMORA_PICTURE", picture_path, 1);
        // Under the sanitizers: the X, D-Bus and OpenGL libraries keep some
        // allocations to the end, which is no fault of the program's (its own
        // memory is checked by the tests that run the backend in process).
        const char* asan = std::getenv("ASAN_OPTIONS");
        const std::string options =
            std::string(asan ? asan : "") + (asan ? ":" : "") + "detect_leaks=0";
        setenv("ASAN_OPTIONS", options.c_str(), 1);
        execl(LEXIMORA_PROGRAM, "leximora", option, static_cast<char*>(nullptr));
        _exit(127);
    }

    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom delete_window = XInternAtom(display, "WM_DELETE_WINDOW", False);
    const Clock::time_point started = Clock::now();
    bool close_sent = false;
    int status = 0;
    bool exited = false;
    while (!exited && Clock::now() - started < std::chrono::seconds(20)) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify && !event.xmap.override_redirect &&
                event.xmap.event == root) {
                seen.mapped.push_back(event.xmap.window);
                if (seen.mapped.size() == 1) {
                    seen.icon = iconOf(display, event.xmap.window);
                    seen.className = classOf(display, event.xmap.window);
                }
            }
        }
        // Past the opening screen's first moments: ask the window to close.
        if (!close_sent && !seen.mapped.empty() &&
            Clock::now() - started > std::chrono::milliseconds(1500)) {
            XEvent message{};
            message.xclient.type = ClientMessage;
            message.xclient.window = seen.mapped.front();
            message.xclient.message_type = protocols;
            message.xclient.format = 32;
            message.xclient.data.l[0] = static_cast<long>(delete_window);
            message.xclient.data.l[1] = CurrentTime;
            XSendEvent(display, seen.mapped.front(), False, NoEventMask, &message);
            XFlush(display);
            close_sent = true;
        }
        if (waitpid(pid, &status, WNOHANG) == pid) {
            exited = true;
            break;
        }
        pollfd x_fd{ConnectionNumber(display), POLLIN, 0};
        poll(&x_fd, 1, 10);
    }
    if (!exited) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
    } else if (WIFEXITED(status)) {
        seen.exitStatus = WEXITSTATUS(status);
    }
    XCloseDisplay(display);
    return seen;
}

TEST(OneWindow, FromStartToEndWithTheProgramsIcon) {
    const XServer server;
    ASSERT_FALSE(server.name().empty()) << "no Xvfb to run the window on: tools/install-deps.sh "
                                           "installs it";
    const ArgbImage icon = drawProgramIcon();
    ASSERT_EQ(icon.width, kProgramIconPixels);
    std::vector<uint32_t> expected_icon = {static_cast<uint32_t>(icon.width),
                                           static_cast<uint32_t>(icon.height)};
    expected_icon.insert(expected_icon.end(), icon.pixels.begin(), icon.pixels.end());

    // The program's own choice (here: no graphics device, the window
    // surface), OpenGL asked and let go, and SDL's renderer kept; and a start
    // in full screen.
    struct Run {
        const char* path;
        const char* option;
    };
    for (const Run run : {Run{"auto", nullptr}, Run{"ask", nullptr}, Run{"renderer", nullptr},
                          Run{"auto", "--full-screen"}}) {
        SCOPED_TRACE(std::string(run.path) + " " + (run.option ? run.option : ""));
        const Observed seen = runProgram(server.name(), run.path, run.option);
        ASSERT_EQ(seen.mapped.size(), 1u) << "windows mapped";
        EXPECT_TRUE(seen.icon == expected_icon)
            << "icon property of " << seen.icon.size() << " values";
        // Docks group it with the desktop entry (StartupWMClass).
        EXPECT_EQ(seen.className, LEXIMORA_APP_ID "/" LEXIMORA_APP_ID);
        // The close request reached the program through its one window.
        EXPECT_EQ(seen.exitStatus, 3);
    }
}

}  // namespace
}  // namespace lex
