// Each request is one curl job on the client's worker; its callback stays on the main thread,
// keyed by request, so nothing the game owns is ever touched or freed on the worker.
#include "engine/net/HttpClient.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/net/CurlWorker.h"

#include <map>

namespace engine {

namespace {
constexpr std::size_t kRequestsAtATime = 4;
}

// Shared between the client and the answers queued for the main thread, so an answer that runs
// after the client is gone can still read alive. Its fields are touched only by send(), the
// destructor and the posted answer; the code that runs in a job just passes the pointer on, which
// is why there is no lock.
struct HttpClient::State {
    bool alive = true;
    std::uint64_t nextKey = 1;
    std::map<std::uint64_t, Callback> callbacks;
};

namespace {

// One request as the worker sees it: start() sets up the transfer, onBody() gathers the body, and
// finish() turns the outcome into an HttpResponse and posts it. The job carries a key instead of
// the callback, which the posted answer looks up in State.
class HttpJob final : public CurlJob {
public:
    HttpJob(HttpRequest request, std::shared_ptr<HttpClient::State> state, std::uint64_t key, int connectTimeout, int readTimeout)
        : m_request(std::move(request)), m_state(std::move(state)), m_key(key), m_connectTimeout(connectTimeout),
          m_readTimeout(readTimeout)
    {
    }
    ~HttpJob() override { curl_slist_free_all(m_headers); }
    HttpJob(const HttpJob&) = delete;
    HttpJob& operator=(const HttpJob&) = delete;

    bool start(CURL* easy) override
    {
        // Cleared so that finish() can tell from the first byte whether curl left a message of its
        // own; not every failure writes one.
        m_error[0] = '\0';
        curl_easy_setopt(easy, CURLOPT_URL, m_request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, m_error);
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, static_cast<long>(m_connectTimeout));
        // This limit includes the time spent connecting: with the defaults of 30 and 60, a
        // connection that takes 20 s leaves 40 s for the rest.
        curl_easy_setopt(easy, CURLOPT_TIMEOUT, static_cast<long>(m_readTimeout));
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpJob::onBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        // curl_slist_append copies the text, so the temporary string may go, but curl does not
        // copy the list itself. It has to live as long as the transfer, hence the free in the
        // destructor.
        for (const std::string& line : m_request.headers) m_headers = curl_slist_append(m_headers, curlHeaderLine(line).c_str());
        if (m_headers) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, m_headers);
        if (m_request.method == HttpMethod::Post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_request.body.size()));
            // curl keeps this pointer without copying the bytes, so m_request.body must not change
            // or move while the transfer runs. The explicit size lets a body contain zero bytes.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, m_request.body.data());
        } else {
            curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
        }
        return true;
    }

    void finish(CURL* easy, CURLcode result) override
    {
        HttpResponse response;
        response.tag = std::move(m_request.tag);
        // Without a handle the code stays 0, which fails the 2xx test below.
        if (easy) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &response.responseCode);
        const bool statusOk = response.responseCode >= 200 && response.responseCode < 300;
        response.succeeded = result == CURLE_OK && statusOk;
        response.body = std::move(m_body);
        // A transport error takes precedence over the status: a 200 cut off midway reports curl's
        // text and keeps the partial body, while a complete 404 reports "HTTP status 404" with its
        // body.
        if (result != CURLE_OK) {
            response.errorBuffer = m_error[0] ? m_error : curl_easy_strerror(result);
        } else if (!statusOk) {
            response.errorBuffer = "HTTP status " + std::to_string(response.responseCode);
        }
        // Captures copies and never this, so the answer does not depend on the job still existing
        // when the queue gets to it.
        MainThreadQueue::getInstance().post([state = m_state, key = m_key, response = std::move(response)] {
            if (!state->alive) return;
            auto it = state->callbacks.find(key);
            if (it == state->callbacks.end()) return;
            // Taken out first: the callback may destroy the client or send the next request.
            HttpClient::Callback callback = std::move(it->second);
            state->callbacks.erase(it);
            if (callback) callback(response);
        });
    }

    // Posts nothing; the callback stays in State until the client's destructor clears it.
    void abandon() override {}

private:
    // curl drops a header given as "Name:"; "Name;" is its way to send one with an empty value.
    static std::string curlHeaderLine(const std::string& line)
    {
        // "X-Empty: " is trimmed to "X-Empty:" and becomes "X-Empty;". Trimming comes first
        // because only a colon in last place marks an empty value; "Accept: text/plain" passes
        // unchanged.
        std::string trimmed = line;
        while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
        if (!trimmed.empty() && trimmed.back() == ':') trimmed.back() = ';';
        return trimmed;
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user)
    {
        static_cast<HttpJob*>(user)->m_body.append(data, size * count);
        // Any other count would make curl abort the transfer with a write error.
        return size * count;
    }

    HttpRequest m_request;
    std::shared_ptr<HttpClient::State> m_state;
    std::uint64_t m_key;
    int m_connectTimeout;
    int m_readTimeout;
    curl_slist* m_headers = nullptr;
    std::string m_body;
    char m_error[CURL_ERROR_SIZE];
};

} // namespace

HttpClient& HttpClient::getInstance()
{
    static HttpClient client;
    return client;
}

HttpClient::HttpClient() : m_state(std::make_shared<State>())
{
    // Made first, so the queue outlives a client that lives in a static.
    MainThreadQueue::getInstance();
    m_worker = std::make_unique<CurlWorker>(kRequestsAtATime);
}

HttpClient::~HttpClient()
{
    // Set before anything is torn down, so answers already queued return without looking up a
    // callback. The worker goes next, and the callbacks are released here on the destroying
    // thread.
    m_state->alive = false;
    m_worker.reset();
    m_state->callbacks.clear();
}

void HttpClient::send(HttpRequest request, Callback callback)
{
    // The callback is filed under its key before the job is added, so the answer finds it however
    // fast it comes. The timeouts are copied into the job, so later setter calls leave this
    // request alone.
    const std::uint64_t key = m_state->nextKey++;
    m_state->callbacks.emplace(key, std::move(callback));
    m_worker->add(std::make_unique<HttpJob>(std::move(request), m_state, key, m_connectTimeout, m_readTimeout));
}

} // namespace engine
