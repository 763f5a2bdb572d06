// The program playing its sounds through real sound outputs: a private
// PulseAudio server with a null sink, recorded from the sink's monitor with
// parec, and SDL's disk driver writing the stream to a file. The built
// program plays the start-up sounds; the program entry on the window backend,
// with keys fed in as the sounds end, plays the others. The recordings hold
// only the synthesiser's levels, so each must equal the tick model sample for
// sample once its start is found.
#include <SDL.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sdl/sdl_platform.h"
#include "shell/program.h"
#include "support/sound_model.h"

extern char** environ;

// The sound server's client library keeps a few bytes to the end; under the
// leak checker that is its own, not the program's.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libpulse.so\n";
}

namespace lex {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 48000;

// A fresh directory, removed again with everything in it.
class TempDir {
public:
    TempDir() {
        std::string pattern = (fs::temp_directory_path() / "leximora-sound-XXXXXX").string();
        if (mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    }
    ~TempDir() {
        std::error_code ignored;
        if (!path_.empty()) fs::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// A child process with its own environment additions, output to a file.
class Child {
public:
    Child(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
          const fs::path& cwd, const fs::path& output) {
        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e) env.emplace_back(*e);
        for (const std::string& add : environment) {
            const std::string name = add.substr(0, add.find('=') + 1);
            std::erase_if(env, [&](const std::string& e) { return e.rfind(name, 0) == 0; });
            env.push_back(add);
        }
        std::vector<char*> envp, argp;
        for (std::string& s : env) envp.push_back(s.data());
        envp.push_back(nullptr);
        std::vector<std::string> args = argv;
        for (std::string& s : args) argp.push_back(s.data());
        argp.push_back(nullptr);
        const std::string dir = cwd.string(), out = output.string();
        pid_ = fork();
        if (pid_ == 0) {
            const int fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            const int nullFd = open("/dev/null", O_RDONLY);
            if (fd < 0 || nullFd < 0 || chdir(dir.c_str()) != 0) _exit(126);
            dup2(nullFd, 0);
            dup2(fd, 1);
            dup2(fd, 2);
            execvpe(argp[0], argp.data(), envp.data());
            _exit(127);
        }
    }
    ~Child() {
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool running() {
        if (pid_ <= 0 || status_ >= 0) return false;
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_) {
            status_ = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return false;
        }
        return true;
    }
    // Sends signal, waits up to the time given, then kills. Returns the status.
    int stop(int signal, std::chrono::milliseconds patience) {
        if (running()) kill(pid_, signal);
        const auto until = Clock::now() + patience;
        while (running() && Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        if (running()) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
            status_ = 128 + SIGKILL;
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

std::string readFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<int16_t> readSamples(const fs::path& file) {
    const std::string bytes = readFile(file);
    std::vector<int16_t> samples(bytes.size() / 2);
    for (size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[2 * i]) |
                                          (static_cast<uint8_t>(bytes[2 * i + 1]) << 8));
    }
    return samples;
}

// Polls until ready() or the time is up; returns ready().
template <typename F>
bool waitFor(F&& ready, std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (!ready()) {
        if (Clock::now() >= until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// True once the stream holds at least `sounding` samples of sound and then
// `silence` silent samples after the last of them.
bool soundHasEnded(const std::vector<int16_t>& stream, size_t sounding, size_t silence) {
    size_t count = 0, last = 0;
    for (size_t i = 0; i < stream.size(); ++i) {
        if (stream[i] != 0) {
            ++count;
            last = i;
        }
    }
    return count >= sounding && stream.size() >= last + silence;
}

// The sounds of the start-up: the run, and the page-attention note of the
// flip that follows it.
const std::vector<test::ModelSound> kStartupSounds = {{test::startupTuneText()}, {"T136O2MNL32G"}};
// Samples the start-up sounds sound for: 96 + 5 ticks.
const size_t kStartupSounding = static_cast<size_t>(sampleOfTick(101, kRate));

// What one run of the program left behind.
struct ProgramOutcome {
    std::vector<int16_t> stream;
    std::string trace;
    int status = -1;
};

// Runs the program at its first question until `recording` shows the
// start-up sounds ended and a second and a half more, then closes it as the
// window manager would (SIGTERM), and reads what it left.
ProgramOutcome runProgram(const fs::path& dir, const std::vector<std::string>& environment,
                          const fs::path& recording) {
    const fs::path lists = dir / "lists";
    fs::create_directories(lists);
    std::vector<std::string> env = environment;
    env.push_back("SDL_VIDEODRIVER=dummy");
    // The same for the built program.
    const fs::path suppressions = dir / "lsan.supp";
    std::ofstream(suppressions) << "leak:libpulse.so\n";
    env.push_back("LSAN_OPTIONS=suppressions=" + suppressions.string());
    env.push_back("LEXIMORA_TRACE=" + (dir / "trace.txt").string());
    ProgramOutcome run;
    Child program({LEXIMORA_PROGRAM}, env, lists, dir / "program.log");
    // Whatever happens, bounded: the sounds take under 2 s once the stream runs.
    const bool ended =
        waitFor([&] { return soundHasEnded(readSamples(recording), kStartupSounding, kRate / 4); },
                std::chrono::seconds(20));
    // Past the second of silence after which the device closes.
    if (ended) std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    run.status = program.stop(SIGTERM, std::chrono::seconds(10));
    run.stream = readSamples(recording);
    run.trace = readFile(dir / "trace.txt");
    EXPECT_TRUE(ended) << "the recording never held the start-up sounds; program output:\n"
                       << readFile(dir / "program.log");
    return run;
}

void expectStartupSoundsWhole(const ProgramOutcome& run, const char* where) {
    // Closed by the window manager, the program ends as by Ctrl-X.
    EXPECT_EQ(run.status, 3) << where;
    const test::StreamCheck check = test::checkStream(run.stream, kStartupSounds, kRate);
    EXPECT_TRUE(check.whole) << where << ": " << check.describe();
    EXPECT_EQ(check.notes, 97) << where;
    EXPECT_EQ(check.longestGap, 0) << where;
    std::printf("%s: %s\n", where, check.describe().c_str());
    // After the sounds the device was closed, the speaker silent.
    const size_t last_tone = run.trace.rfind(" tone-");
    const size_t stop = run.trace.rfind(" audio-stop");
    EXPECT_TRUE(last_tone != std::string::npos && stop != std::string::npos && stop > last_tone)
        << where << ": the audio device was not closed after the sounds";
}

class SoundServerTest : public ::testing::Test {
protected:
    void SetUp() override {
        socket_ = dir_.path() / "pulse.sock";
        server_env_ = {"HOME=" + dir_.path().string(), "XDG_RUNTIME_DIR=" + dir_.path().string(),
                       "PULSE_SERVER=unix:" + socket_.string()};
        server_ = std::make_unique<Child>(
            std::vector<std::string>{
                "pulseaudio", "-n", "--daemonize=no", "--exit-idle-time=-1",
                "--load=module-null-sink sink_name=rec rate=48000 channels=1",
                "--load=module-native-protocol-unix auth-anonymous=1 socket=" + socket_.string()},
            server_env_, dir_.path(), dir_.path() / "pulse.log");
        const bool up =
            waitFor([&] { return server_->running() && fs::exists(socket_) && pactl("info") == 0; },
                    std::chrono::seconds(10));
        if (!up) {
            GTEST_SKIP() << "no PulseAudio server would start (install pulseaudio and "
                            "pulseaudio-utils):\n"
                         << readFile(dir_.path() / "pulse.log");
        }
    }
    void TearDown() override {
        if (server_) server_->stop(SIGTERM, std::chrono::seconds(5));
    }

    fs::path recording() const { return dir_.path() / "rec.raw"; }

    // The recorder at its default latency, as any listener would be.
    std::unique_ptr<Child> startRecorder() {
        auto recorder = std::make_unique<Child>(
            std::vector<std::string>{"parec", "-d", "rec.monitor", "--format=s16le", "--rate=48000",
                                     "--channels=1", "--raw", recording().string()},
            server_env_, dir_.path(), dir_.path() / "parec.log");
        const bool up = waitFor(
            [&] {
                return recorder->running() && pactl("list short source-outputs | grep -q .") == 0;
            },
            std::chrono::seconds(10));
        EXPECT_TRUE(up) << "parec did not start:\n" << readFile(dir_.path() / "parec.log");
        return recorder;
    }

    int pactl(const std::string& args) {
        const std::string command = "PULSE_SERVER=unix:" + socket_.string() +
                                    " HOME=" + dir_.path().string() + " pactl " + args +
                                    " > /dev/null 2>&1";
        return std::system(command.c_str());
    }

    TempDir dir_;
    fs::path socket_;
    std::vector<std::string> server_env_;
    std::unique_ptr<Child> server_;
};

TEST_F(SoundServerTest, StartupRunAndPageAttentionComeOutWhole) {
    const std::unique_ptr<Child> recorder = startRecorder();
    std::vector<std::string> env = server_env_;
    env.push_back("SDL_AUDIODRIVER=pulseaudio");
    const ProgramOutcome run = runProgram(dir_.path(), env, recording());
    recorder->stop(SIGTERM, std::chrono::seconds(5));
    expectStartupSoundsWhole(run, "PulseAudio");
}

// A key for the window backend, as SDL delivers it.
struct Key {
    SDL_Keycode code = SDLK_UNKNOWN;
    SDL_Scancode scan = SDL_SCANCODE_UNKNOWN;
    const char* text = nullptr;  // a typed character instead
};
constexpr Key kDown{SDLK_DOWN, SDL_SCANCODE_DOWN, nullptr};
constexpr Key kEnter{SDLK_RETURN, SDL_SCANCODE_RETURN, nullptr};
constexpr Key typed(const char* text) {
    return Key{SDLK_UNKNOWN, SDL_SCANCODE_UNKNOWN, text};
}

void press(const Key& key) {
    SDL_Event event{};
    if (key.text) {
        event.type = SDL_TEXTINPUT;
        std::strncpy(event.text.text, key.text, sizeof event.text.text - 1);
    } else {
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.sym = key.code;
        event.key.keysym.scancode = key.scan;
    }
    SDL_PushEvent(&event);
}

void closeWindow() {
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// Keys pressed once everything before has been heard, and the sounds they
// bring.
struct Step {
    std::vector<Key> keys;
    std::vector<test::ModelSound> sounds;
};

const test::ModelSound kAttention{"T136O2MNL32G"};

// With one list in the directory: past the opening screen and the question,
// Load it, Study its next word (correct), then Delete it (incorrect) and
// find no list left (the bell). Every new screen sounds the page attention.
const std::vector<Step> kSession = {
    {{}, {{test::startupTuneText()}, kAttention}},
    {{typed(" ")}, {kAttention}},
    {{typed("n")}, {kAttention}},
    {{kDown, kEnter}, {kAttention}},
    {{kEnter}, {kAttention}},
    {{kEnter}, {kAttention}},
    {{kDown, kDown, kDown, kEnter}, {kAttention}},
    {{typed("n")}, {{"T176O4MNL64ABCDEFG"}}},
    {{typed("q")}, {kAttention}},
    {{kDown, kDown, kEnter}, {kAttention}},
    {{kEnter}, {{"T176O3MLL8AO4AO3AO4A"}}},
    {{typed("y")}, {{""}}},
};

// Sets an environment variable for the life of the guard.
class EnvGuard {
public:
    EnvGuard(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        had_ = std::getenv(name) != nullptr;
        setenv(name, value.c_str(), 1);
    }
    ~EnvGuard() {
        if (had_) {
            setenv(name_.c_str(), old_.c_str(), 1);
        } else {
            unsetenv(name_.c_str());
        }
    }
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    std::string name_, old_;
    bool had_ = false;
};

TEST_F(SoundServerTest, EverySoundOfASessionComesOutWhole) {
    const fs::path lists = dir_.path() / "lists";
    fs::create_directories(lists);
    fs::copy_file(fs::path(LEXIMORA_EXAMPLES_DIR) / "SOLAR.DTA", lists / "SOLAR.DTA");
    const std::unique_ptr<Child> recorder = startRecorder();

    const EnvGuard video("SDL_VIDEODRIVER", "dummy");
    const EnvGuard audio("SDL_AUDIODRIVER", "pulseaudio");
    const EnvGuard server("PULSE_SERVER", "unix:" + socket_.string());
    const EnvGuard home("HOME", dir_.path().string());
    // The program works on the lists of its current directory.
    const fs::path before = fs::current_path();
    fs::current_path(lists);
    std::string error;
    std::unique_ptr<Platform> platform = makeSdlPlatform(&error);
    ASSERT_NE(platform, nullptr) << error;

    std::vector<test::ModelSound> heard;
    std::atomic<bool> done{false};
    std::string missing;
    // The keys come from a second thread, each step once the recording has
    // the sounds of the steps before and a quarter second of silence after
    // them; then the window is closed (twice if need be).
    std::thread keys([&] {
        int64_t sounding = 0;
        for (const Step& step : kSession) {
            for (const Key& key : step.keys) press(key);
            for (const test::ModelSound& sound : step.sounds) {
                sounding += test::soundingSamples(sound, kRate);
                heard.push_back(sound);
            }
            if (!waitFor(
                    [&] {
                        return soundHasEnded(readSamples(recording()),
                                             static_cast<size_t>(sounding), kRate / 4);
                    },
                    std::chrono::seconds(15))) {
                missing =
                    "the sounds of step " + std::to_string(&step - kSession.data()) + " never came";
                break;
            }
        }
        closeWindow();
        waitFor([&] { return done.load(); }, std::chrono::seconds(10));
        closeWindow();
    });
    const int status = runLeximora(*platform);
    done = true;
    keys.join();
    platform.reset();
    fs::current_path(before);
    recorder->stop(SIGTERM, std::chrono::seconds(5));

    EXPECT_EQ(status, 3);
    EXPECT_EQ(missing, "");
    const test::StreamCheck check = test::checkStream(readSamples(recording()), heard, kRate);
    EXPECT_TRUE(check.whole) << check.describe();
    std::printf("PulseAudio, a session: %s\n", check.describe().c_str());
    // Deleted by its confirmation.
    EXPECT_FALSE(fs::exists(lists / "SOLAR.DTA"));
}

TEST(SoundDiskDriverTest, StartupRunAndPageAttentionComeOutWhole) {
    TempDir dir;
    const fs::path file = dir.path() / "disk.raw";
    const ProgramOutcome run = runProgram(
        dir.path(), {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + file.string()}, file);
    expectStartupSoundsWhole(run, "SDL disk driver");
}

}  // namespace
}  // namespace lex
