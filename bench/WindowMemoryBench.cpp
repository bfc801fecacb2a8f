// Peak resident memory of the program run in a window against the same run headless: the song
// list, a drag through it, then song 1 autoplayed for ten seconds of frames, each run its own
// process on a fresh writable folder at 720 x 1280. The window runs once with the renderer the
// game picks (a GPU's where there is one, SDL's software renderer where OpenGL would be drawn on
// the CPU, as under Xvfb) and once with OpenGL asked for by name (under Xvfb Mesa's llvmpipe,
// whose code alone is tens of MiB). Needs a display (run it under xvfb-run). Goal: a window run
// within 10 % of the headless one.
#include "tests/support/TempDir.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

const char* const kScript = "wait-scene MainScene 20\n"
                            "frames 90\n"
                            "press 360 1000\nmove 360 800\nmove 360 600\nmove 360 400\nrelease 360 400\n"
                            "frames 120\n"
                            "tap-node ImgBtn_Play\n"
                            "wait-scene GameScene 20\n"
                            "frames 600\n"
                            "quit\n";

struct Peak {
    double resident = -1;  // MiB, the kernel's high-water mark
    double anonymous = -1; // MiB, the highest sample of memory not backed by files
    std::string renderer;  // what the window said it draws with
};

double statusMiB(pid_t pid, const char* field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(field, 0) == 0) return std::stod(line.substr(std::string(field).size())) / 1024.0;
    return 0;
}

// The child's peaks; negative ones when it did not finish its script. Shared libraries count in
// the resident set (a GPU driver's code is most of a window's extra); the anonymous part is the
// program's own memory and the driver's buffers.
Peak peakOf(bool headless, const char* renderDriver)
{
    tests::TempDir dir;
    const std::string data = dir.path() + "/data";
    std::ofstream(dir.path() + "/script.txt") << kScript;
    std::filesystem::create_directories(data);
    std::ofstream(data + "/preferences.json") << "{\"novice_step\": 2}";
    std::vector<std::string> args = {MELODRIFT_PROGRAM, "--script", dir.path() + "/script.txt",
                                     "--data-dir",      data,       "--size",
                                     "720x1280",        "--ads",    "none",
                                     "--autoplay",      "--now",    "1798761600"};
    if (headless) args.push_back("--headless");
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) env.emplace_back(*e);
    if (renderDriver) env.push_back(std::string("SDL_RENDER_DRIVER=") + renderDriver);
    std::vector<char*> envp;
    for (std::string& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t quiet;
    posix_spawn_file_actions_init(&quiet);
    posix_spawn_file_actions_addopen(&quiet, 1, "/dev/null", O_WRONLY, 0);
    const std::string log = dir.path() + "/log.txt";
    posix_spawn_file_actions_addopen(&quiet, 2, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t child = 0;
    const int spawned = posix_spawn(&child, argv[0], &quiet, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&quiet);
    if (spawned != 0) return {};
    int status = 0;
    rusage usage{};
    double anonymous = 0;
    for (;;) {
        const pid_t done = wait4(child, &status, WNOHANG, &usage);
        if (done == child) break;
        if (done < 0) return {};
        anonymous = std::max(anonymous, statusMiB(child, "RssAnon:"));
        usleep(20000);
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
    std::ifstream said(log);
    std::string renderer;
    for (std::string line; std::getline(said, line);)
        if (const size_t at = line.find("the window draws with "); at != std::string::npos) renderer = line.substr(at);
    return {static_cast<double>(usage.ru_maxrss) / 1024.0, anonymous, renderer}; // ru_maxrss is in KiB
}

void BM_PeakMemoryWindowAgainstHeadless(benchmark::State& state)
{
    if (!std::getenv("DISPLAY")) {
        state.SkipWithError("no display: run under xvfb-run");
        return;
    }
    for (auto _ : state) {
        const Peak headless = peakOf(true, nullptr);
        const Peak window = peakOf(false, nullptr);
        const Peak openGL = peakOf(false, "opengl");
        if (headless.resident <= 0 || window.resident <= 0 || openGL.resident <= 0) {
            state.SkipWithError("a run did not finish its script");
            return;
        }
        state.counters["headless_MiB"] = headless.resident;
        state.counters["headless_anon_MiB"] = headless.anonymous;
        state.counters["window_MiB"] = window.resident;
        state.counters["window_anon_MiB"] = window.anonymous;
        state.counters["window_to_headless"] = window.resident / headless.resident;
        state.counters["opengl_window_MiB"] = openGL.resident;
        state.counters["opengl_window_anon_MiB"] = openGL.anonymous;
        state.SetLabel("window: " + window.renderer + "; asked for OpenGL: " + openGL.renderer);
    }
}
BENCHMARK(BM_PeakMemoryWindowAgainstHeadless)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
