// Runs this build's content-server on 127.0.0.1 with a free port for as long as the object
// lives, and drains the main-thread queue the way a frame loop would while a test waits.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

namespace tests {

class ContentServerProcess {
public:
    // Extra flags go straight to the server (fault injection).
    explicit ContentServerProcess(const std::string& root, const std::vector<std::string>& flags = {});
    ~ContentServerProcess();
    ContentServerProcess(const ContentServerProcess&) = delete;
    ContentServerProcess& operator=(const ContentServerProcess&) = delete;

    // 0 when the server did not start.
    int port() const { return m_port; }
    // "http://127.0.0.1:PORT/" + path
    std::string url(const std::string& path = "") const;

private:
    int m_pid = -1;
    int m_port = 0;
};

// Runs MainThreadQueue::runPending() every millisecond until done() holds or the limit passes;
// returns done().
bool pumpMainThreadUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(5));

} // namespace tests
