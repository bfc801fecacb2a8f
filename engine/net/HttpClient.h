// Asynchronous HTTP requests (GET and POST with header lines) on a worker thread; each answer
// reaches its callback on the main thread through the main-thread queue.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class CurlWorker;

enum class HttpMethod { Get, Post };

struct HttpRequest {
    HttpMethod method = HttpMethod::Get;
    std::string url;
    // Whole lines, "Name: value"; "Name:" with nothing after the colon is sent as an empty header.
    std::vector<std::string> headers;
    // Sent with POST.
    std::string body;
    // Handed back in the response, so one callback can serve several requests.
    std::string tag;
};

struct HttpResponse {
    std::string tag;
    // The exchange completed and the status is 2xx.
    bool succeeded = false;
    // 0 when no answer arrived.
    long responseCode = 0;
    std::string body;
    // Why it failed (transport error or status); empty on success.
    std::string errorBuffer;
};

class HttpClient {
public:
    using Callback = std::function<void(const HttpResponse&)>;

    static HttpClient& getInstance();

    HttpClient();
    // Pending requests are dropped; none of their callbacks runs afterwards.
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    // Main thread only. The callback runs exactly once, on the main thread, unless the client
    // is destroyed first.
    void send(HttpRequest request, Callback callback);

    // Seconds; they apply to requests sent afterwards. 0 means no limit.
    void setTimeoutForConnect(int seconds) { m_connectTimeout = seconds; }
    int getTimeoutForConnect() const { return m_connectTimeout; }
    // Bounds the whole exchange: requests are small, so a slow answer is a failed one.
    void setTimeoutForRead(int seconds) { m_readTimeout = seconds; }
    int getTimeoutForRead() const { return m_readTimeout; }

    // Main-thread state shared with answers already queued; public for the transfer jobs.
    struct State;

private:
    int m_connectTimeout = 30;
    int m_readTimeout = 60;
    std::shared_ptr<State> m_state;
    std::unique_ptr<CurlWorker> m_worker;
};

} // namespace engine
