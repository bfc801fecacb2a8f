// The multi loop: take cancels, then start queued jobs while slots are free, drive curl, hand
// finished handles back to their jobs, and sleep in curl_multi_poll until a socket or a wake-up.
#include "engine/net/CurlWorker.h"

#include <algorithm>

namespace engine {

namespace {
// Idle waits are long; while transfers run, the loop comes round often enough for the stall
// watch of a quiet transfer. curl shortens either wait when one of its own timers is due.
constexpr int kIdlePollMilliseconds = 1000;
constexpr int kBusyPollMilliseconds = 100;
constexpr long kMaxRedirects = 5;
} // namespace

void CurlWorker::initCurl()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlWorker::CurlWorker(std::size_t maxActive) : m_maxActive(std::max<std::size_t>(1, maxActive))
{
    initCurl();
    m_multi = curl_multi_init();
    m_thread = std::thread([this] { run(); });
}

CurlWorker::~CurlWorker()
{
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    curl_multi_wakeup(m_multi);
    m_thread.join();
    curl_multi_cleanup(m_multi);
}

std::uint64_t CurlWorker::add(std::unique_ptr<CurlJob> job)
{
    std::uint64_t id;
    {
        std::lock_guard lock(m_mutex);
        id = m_nextId++;
        m_queued.push_back({id, std::move(job)});
    }
    curl_multi_wakeup(m_multi);
    return id;
}

void CurlWorker::cancel(std::uint64_t id)
{
    std::unique_ptr<CurlJob> notStarted;
    {
        std::lock_guard lock(m_mutex);
        auto it = std::find_if(m_queued.begin(), m_queued.end(), [id](const Queued& q) { return q.id == id; });
        if (it != m_queued.end()) {
            notStarted = std::move(it->job);
            m_queued.erase(it);
        } else {
            m_cancels.push_back(id);
        }
    }
    if (!notStarted) curl_multi_wakeup(m_multi);
}

void CurlWorker::run()
{
    for (;;) {
        std::vector<std::uint64_t> cancels;
        {
            std::lock_guard lock(m_mutex);
            if (m_stopping) break;
            cancels.swap(m_cancels);
        }
        // Cancels go first, so a replacement queued after a cancel never meets the old transfer.
        for (std::uint64_t id : cancels) dropRunning(id);

        std::deque<Queued> toStart;
        {
            std::lock_guard lock(m_mutex);
            while (!m_queued.empty() && m_running.size() + toStart.size() < m_maxActive) {
                toStart.push_back(std::move(m_queued.front()));
                m_queued.pop_front();
            }
        }
        startQueued(toStart);

        int stillRunning = 0;
        curl_multi_perform(m_multi, &stillRunning);
        // A finished transfer may free a slot for a queued one: go round again without sleeping.
        if (!collectFinished()) {
            curl_multi_poll(m_multi, nullptr, 0, m_running.empty() ? kIdlePollMilliseconds : kBusyPollMilliseconds, nullptr);
        }
    }

    for (auto& [easy, running] : m_running) {
        curl_multi_remove_handle(m_multi, easy);
        running.job->abandon();
        curl_easy_cleanup(easy);
    }
    m_running.clear();
    std::lock_guard lock(m_mutex);
    m_queued.clear();
}

void CurlWorker::startQueued(std::deque<Queued>& toStart)
{
    for (auto& queued : toStart) {
        CURL* easy = curl_easy_init();
        if (!easy) {
            queued.job->finish(nullptr, CURLE_OUT_OF_MEMORY);
            continue;
        }
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, kMaxRedirects);
        if (!queued.job->start(easy)) {
            curl_easy_cleanup(easy);
            continue;
        }
        if (curl_multi_add_handle(m_multi, easy) != CURLM_OK) {
            queued.job->finish(easy, CURLE_FAILED_INIT);
            curl_easy_cleanup(easy);
            continue;
        }
        m_running.emplace(easy, Running{queued.id, std::move(queued.job)});
    }
}

void CurlWorker::dropRunning(std::uint64_t id)
{
    auto it = std::find_if(m_running.begin(), m_running.end(), [id](const auto& entry) { return entry.second.id == id; });
    if (it == m_running.end()) return;
    CURL* easy = it->first;
    std::unique_ptr<CurlJob> job = std::move(it->second.job);
    m_running.erase(it);
    curl_multi_remove_handle(m_multi, easy);
    job->abandon();
    curl_easy_cleanup(easy);
}

bool CurlWorker::collectFinished()
{
    bool any = false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(m_multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        CURL* easy = message->easy_handle;
        CURLcode result = message->data.result;
        curl_multi_remove_handle(m_multi, easy);
        // The job owns what the handle points at (header lists, buffers): it outlives the handle.
        std::unique_ptr<CurlJob> job;
        auto it = m_running.find(easy);
        if (it != m_running.end()) {
            job = std::move(it->second.job);
            m_running.erase(it);
            job->finish(easy, result);
        }
        curl_easy_cleanup(easy);
        any = true;
    }
    return any;
}

} // namespace engine
