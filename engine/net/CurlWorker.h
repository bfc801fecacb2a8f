// A thread driving one curl multi handle: transfers are queued from any thread, run a few at a
// time, and finish (or are dropped) on the worker, which never waits for the main thread.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <curl/curl.h>

namespace engine {

// One transfer as the worker sees it; every method runs on the worker thread.
class CurlJob {
public:
    CurlJob() { ++s_live; }
    virtual ~CurlJob() { --s_live; }
    CurlJob(const CurlJob&) = delete;
    CurlJob& operator=(const CurlJob&) = delete;
    // Transfers queued or running in the whole process, on any worker: a headless run keeps its
    // virtual clock to real time while there are any, as the network does not run on it.
    static int liveCount() { return s_live; }
    // Sets up the easy handle. On false the job has reported its own failure and is dropped.
    virtual bool start(CURL* easy) = 0;
    // The transfer ended, successfully or not.
    virtual void finish(CURL* easy, CURLcode result) = 0;
    // Dropped before the end (cancelled, or the worker shuts down): clean up, report nothing.
    virtual void abandon() = 0;

private:
    static inline std::atomic<int> s_live{0};
};

class CurlWorker {
public:
    explicit CurlWorker(std::size_t maxActive);
    // Abandons everything still queued or running and joins the thread.
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    // Both safe from any thread. Ids start at 1; cancelling an id that has ended does nothing.
    std::uint64_t add(std::unique_ptr<CurlJob> job);
    void cancel(std::uint64_t id);

    // curl_global_init, once per process, before the first handle.
    static void initCurl();

private:
    struct Queued {
        std::uint64_t id;
        std::unique_ptr<CurlJob> job;
    };
    struct Running {
        std::uint64_t id;
        std::unique_ptr<CurlJob> job;
    };

    void run();
    void startQueued(std::deque<Queued>& toStart);
    void dropRunning(std::uint64_t id);
    bool collectFinished();

    const std::size_t m_maxActive;
    CURLM* m_multi = nullptr;

    std::mutex m_mutex;
    std::deque<Queued> m_queued;
    std::vector<std::uint64_t> m_cancels;
    std::uint64_t m_nextId = 1;
    bool m_stopping = false;

    // Worker thread only.
    std::map<CURL*, Running> m_running;

    std::thread m_thread;
};

} // namespace engine
