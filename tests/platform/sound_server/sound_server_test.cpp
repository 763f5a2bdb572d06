// The built program playing its sounds through real sound outputs: a private
// PulseAudio server with a null sink, recorded from the sink's monitor with
// parec, and SDL's disk driver writing the stream to a file. The recordings
// hold only the synthesiser's levels, so each must equal the tick model
// sample for sample once its start is found.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/harness.h"
#include "support/sound_model.h"

extern char** environ;

namespace lex {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kRate = 48000;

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
            const int null_fd = open("/dev/null", O_RDONLY);
            if (fd < 0 || null_fd < 0 || chdir(dir.c_str()) != 0) _exit(126);
            dup2(null_fd, 0);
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
const size_t kStartupSounding = static_cast<size_t>(sampleOfTick(101, kRate)) - 1;

fs::path programPath() {
    return fs::path(LEXIMORA_BUILD_DIR) / "leximora";
}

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
    // The sound server's client library keeps a few bytes to the end; under
    // the leak checker that is its own, not the program's.
    const fs::path suppressions = dir / "lsan.supp";
    std::ofstream(suppressions) << "leak:libpulse.so\n";
    env.push_back("LSAN_OPTIONS=suppressions=" + suppressions.string());
    env.push_back("LEXIMORA_TRACE=" + (dir / "trace.txt").string());
    ProgramOutcome run;
    Child program({programPath().string()}, env, lists, dir / "program.log");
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
        if (!LEXIMORA_INSTALLS_PROGRAM) GTEST_SKIP() << "the windowed program is not built";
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

    int pactl(const std::string& args) {
        const std::string command = "PULSE_SERVER=unix:" + socket_.string() +
                                    " HOME=" + dir_.path().string() + " pactl " + args +
                                    " > /dev/null 2>&1";
        return std::system(command.c_str());
    }

    test::TempDir dir_;
    fs::path socket_;
    std::vector<std::string> server_env_;
    std::unique_ptr<Child> server_;
};

TEST_F(SoundServerTest, StartupRunAndPageAttentionComeOutWhole) {
    const fs::path recording = dir_.path() / "rec.raw";
    // The recorder at its default latency, as any listener would be.
    Child recorder({"parec", "-d", "rec.monitor", "--format=s16le", "--rate=48000", "--channels=1",
                    "--raw", recording.string()},
                   server_env_, dir_.path(), dir_.path() / "parec.log");
    ASSERT_TRUE(waitFor(
        [&] { return recorder.running() && pactl("list short source-outputs | grep -q .") == 0; },
        std::chrono::seconds(10)))
        << "parec did not start:\n"
        << readFile(dir_.path() / "parec.log");
    std::vector<std::string> env = server_env_;
    env.push_back("SDL_AUDIODRIVER=pulseaudio");
    const ProgramOutcome run = runProgram(dir_.path(), env, recording);
    recorder.stop(SIGTERM, std::chrono::seconds(5));
    expectStartupSoundsWhole(run, "PulseAudio");
}

TEST(SoundDiskDriverTest, StartupRunAndPageAttentionComeOutWhole) {
    if (!LEXIMORA_INSTALLS_PROGRAM) GTEST_SKIP() << "the windowed program is not built";
    test::TempDir dir;
    const fs::path file = dir.path() / "disk.raw";
    const ProgramOutcome run = runProgram(
        dir.path(), {"SDL_AUDIODRIVER=disk", "SDL_DISKAUDIOFILE=" + file.string()}, file);
    expectStartupSoundsWhole(run, "SDL disk driver");
}

}  // namespace
}  // namespace lex
