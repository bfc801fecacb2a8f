// The server is spawned with its output on a pipe: its first line is the port it took.
#include "tests/support/ContentServerProcess.h"

#include "engine/base/MainThreadQueue.h"

#include <csignal>
#include <cstdlib>
#include <string>
#include <thread>

#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

namespace tests {

namespace {

// The first line the server prints is its port; give it a few seconds to start.
int readPort(int fd)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        pollfd ready{fd, POLLIN, 0};
        // Waits at most 100 ms at a time, so a silent server still lets the loop look at the
        // deadline; a timeout or an interrupted wait just tries again.
        if (poll(&ready, 1, 100) <= 0) continue;
        char c;
        // End of file before a newline means the server closed its output without giving a port,
        // reported as 0.
        if (read(fd, &c, 1) != 1) return 0;
        if (c == '\n') return std::atoi(line.c_str());
        line += c;
    }
    return 0;
}

} // namespace

ContentServerProcess::ContentServerProcess(const std::string& root, const std::vector<std::string>& flags)
{
    std::vector<std::string> args = {MELODRIFT_BUILD_DIR "/content-server", "--port", "0", "--bind", "127.0.0.1", "--root", root};
    args.insert(args.end(), flags.begin(), flags.end());
    // These pointers lead into the strings of args, so args must not change from here until the
    // spawn; the null entry marks the end of the list.
    std::vector<char*> argv;
    for (auto& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);

    int out[2];
    if (pipe(out) != 0) return;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) m_pid = pid;
    posix_spawn_file_actions_destroy(&actions);
    // The parent's copy of the write end must go before reading, or a server that dies early would
    // never show up as end of file.
    close(out[1]);
    if (m_pid > 0) m_port = readPort(out[0]);
    close(out[0]);
}

ContentServerProcess::~ContentServerProcess()
{
    // A failed spawn leaves -1, and kill(-1) would signal every process this user may signal.
    if (m_pid <= 0) return;
    kill(m_pid, SIGTERM);
    int status = 0;
    // Reaps the child, so no zombie stays behind and the server has ended when the destructor
    // returns.
    waitpid(m_pid, &status, 0);
}

std::string ContentServerProcess::url(const std::string& path) const
{
    return "http://127.0.0.1:" + std::to_string(m_port) + "/" + path;
}

bool pumpMainThreadUntil(const std::function<bool()>& done, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    auto& queue = engine::MainThreadQueue::getInstance();
    for (;;) {
        // The queue runs before the first check, so even a limit of zero gives pending work one
        // chance to satisfy done().
        queue.runPending();
        if (done()) return true;
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

} // namespace tests
