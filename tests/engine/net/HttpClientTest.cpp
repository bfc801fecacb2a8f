// The HTTP client against a small server in the test: answers on the main thread, failures
// that say why, posted headers and body, and a destroyed client that calls nothing.
#include "engine/net/HttpClient.h"

#include "tests/support/ContentServerProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <memory>
#include <optional>
#include <regex>
#include <thread>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using engine::HttpClient;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResponse;

// Sends one request and pumps the main-thread queue until its answer arrives.
std::optional<HttpResponse> exchange(HttpClient& client, HttpRequest request)
{
    // The callback writes into this local by reference, so the pump has to run before the function
    // returns. An empty result means the pump stopped without an answer, which is why callers
    // assert on the optional before reading it.
    std::optional<HttpResponse> answer;
    client.send(std::move(request), [&](const HttpResponse& response) { answer = response; });
    tests::pumpMainThreadUntil([&] { return answer.has_value(); });
    return answer;
}

// Covers the full round trip of a successful GET: the callback's thread, the status, the tag
// handed back unchanged and an empty error text.
TEST(HttpClient, TimeStampArrivesOnTheMainThread)
{
    tests::TempDir root;
    tests::ContentServerProcess server(root.path());
    ASSERT_NE(server.port(), 0);
    HttpClient client;
    std::optional<HttpResponse> answer;
    bool onMainThread = false;
    // Taken before sending, on the thread that also pumps the queue, so the callback has something
    // to compare its own thread with.
    const auto mainThread = std::this_thread::get_id();
    client.send({HttpMethod::Get, server.url("time"), {}, "", "probe"}, [&](const HttpResponse& response) {
        // The id has to be read inside the callback, because only there does it name the thread
        // that runs the callback.
        onMainThread = std::this_thread::get_id() == mainThread;
        answer = response;
    });
    ASSERT_TRUE(tests::pumpMainThreadUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(onMainThread);
    EXPECT_TRUE(answer->succeeded);
    EXPECT_EQ(answer->responseCode, 200);
    EXPECT_EQ(answer->tag, "probe");
    EXPECT_TRUE(answer->errorBuffer.empty());
    std::smatch digits;
    // The body must match as a whole: thirteen digits in quotes, of which the first ten are
    // captured. That drops the milliseconds, so 1700000000123 gives 1700000000 seconds.
    ASSERT_TRUE(std::regex_match(answer->body, digits, std::regex(R"(\{"data":\{"t":"(\d{10})\d{3}"\}\})"))) << answer->body;
    // Five seconds of slack cover the time between the server's reading of the clock and this one.
    EXPECT_NEAR(std::stoll(digits[1]), static_cast<long long>(std::time(nullptr)), 5);
}

// Two kinds of failure must be told apart: a server that answers with an error status, and a
// connection that is never made. Both leave succeeded false and put a text in errorBuffer.
TEST(HttpClient, FailuresSayWhy)
{
    tests::TempDir root;
    tests::ContentServerProcess server(root.path());
    ASSERT_NE(server.port(), 0);
    HttpClient client;

    // The server does reply here, so the real status is kept, yet a 404 still counts as a failure.
    auto missing = exchange(client, {HttpMethod::Get, server.url("Songs/none.mp3"), {}, "", ""});
    ASSERT_TRUE(missing);
    EXPECT_FALSE(missing->succeeded);
    EXPECT_EQ(missing->responseCode, 404);
    EXPECT_FALSE(missing->errorBuffer.empty());

    // Nothing listens on a port a server has just given up.
    std::string refusedUrl;
    {
        // The inner scope ends this server's life before the request is sent, while the copied URL
        // outlives it.
        tests::ContentServerProcess gone(root.path());
        refusedUrl = gone.url("time");
    }
    auto refused = exchange(client, {HttpMethod::Get, refusedUrl, {}, "", ""});
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->succeeded);
    // With no connection there is no HTTP status, so the code stays 0 and differs from the 404
    // above.
    EXPECT_EQ(refused->responseCode, 0);
    EXPECT_FALSE(refused->errorBuffer.empty());
}

// A one-shot server that answers with the raw request it received, to see what went out.
class EchoServer {
public:
    // Binds to the loopback address with port 0, so the kernel picks a free port and parallel runs
    // don't collide. The socket already listens before the thread starts, so a client that
    // connects early waits in the backlog.
    EchoServer()
    {
        m_listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        listen(m_listener, 1);
        socklen_t length = sizeof address;
        // Reads back the port the kernel chose; url() depends on it. The length goes in as the
        // buffer size and comes out as the size written.
        getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
        m_port = ntohs(address.sin_port);
        // Started last, because serveOne() uses the listener from its first line.
        m_thread = std::thread([this] { serveOne(); });
    }
    ~EchoServer()
    {
        // The shutdown wakes a thread still blocked in accept() when no client ever came; without
        // it the join would hang. The descriptor is closed only after the join, so its number
        // can't be reused while the thread may still use it.
        shutdown(m_listener, SHUT_RDWR);
        m_thread.join();
        close(m_listener);
    }
    // The thread holds this object's address and the destructor closes the descriptor, so a copy
    // would close it twice.
    EchoServer(const EchoServer&) = delete;
    EchoServer& operator=(const EchoServer&) = delete;
    std::string url() const { return "http://127.0.0.1:" + std::to_string(m_port) + "/echo"; }

private:
    // Runs on m_thread, takes a single connection, reads one full request and sends it back as the
    // body of a 200 answer.
    void serveOne()
    {
        int fd = accept(m_listener, nullptr, nullptr);
        if (fd < 0) return;
        std::string request;
        char buffer[4096];
        // Headers, then as many body bytes as Content-Length says.
        for (;;) {
            // The whole text is searched again after each read, since the blank line that ends the
            // headers may be split across two reads.
            const auto end = request.find("\r\n\r\n");
            if (end != std::string::npos) {
                std::smatch length;
                const std::string head = request.substr(0, end);
                // Without a Content-Length header the body counts as 0 bytes, so the request is
                // complete at the blank line.
                const std::size_t body =
                    std::regex_search(head, length, std::regex(R"(Content-Length: (\d+))", std::regex::icase))
                        ? std::stoul(length[1])
                        : 0;
                // The 4 is the length of the blank-line mark itself. With the mark at offset 100
                // and a body of 7 bytes, reading stops once 111 bytes are in.
                if (request.size() >= end + 4 + body) break;
            }
            const ssize_t got = recv(fd, buffer, sizeof buffer, 0);
            // A closed connection or an error ends the loop, and what has arrived so far is still
            // echoed.
            if (got <= 0) break;
            request.append(buffer, static_cast<std::size_t>(got));
        }
        const std::string answer =
            "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(request.size()) + "\r\nConnection: close\r\n\r\n" + request;
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the test process.
        send(fd, answer.data(), answer.size(), MSG_NOSIGNAL);
        close(fd);
    }

    int m_listener = -1;
    int m_port = 0;
    std::thread m_thread;
};

TEST(HttpClient, PostSendsHeadersAndBody)
{
    EchoServer echo;
    HttpClient client;
    auto answer = exchange(client, {HttpMethod::Post, echo.url(), {"token:", "X-Song: 7"}, "a=1&b=2", ""});
    ASSERT_TRUE(answer);
    EXPECT_TRUE(answer->succeeded) << answer->errorBuffer;
    const std::string& sent = answer->body;
    // Searching backwards from position 0 can only match at the start, so this checks that the
    // request line comes first.
    EXPECT_EQ(sent.rfind("POST /echo HTTP/1.1\r\n", 0), 0u) << sent;
    // An empty header is still sent, not dropped.
    EXPECT_NE(sent.find("\r\ntoken:"), std::string::npos) << sent;
    EXPECT_NE(sent.find("\r\nX-Song: 7\r\n"), std::string::npos) << sent;
    // The body is 7 characters long and must be the very end of the request, with nothing added
    // after it.
    EXPECT_EQ(sent.substr(sent.size() - 7), "a=1&b=2");
}

TEST(HttpClient, DestroyedClientCallsNothing)
{
    tests::TempDir root;
    // The delay keeps the answer outstanding while the client is destroyed.
    tests::ContentServerProcess server(root.path(), {"--delay-ms", "200"});
    ASSERT_NE(server.port(), 0);
    auto client = std::make_unique<HttpClient>();
    bool called = false;
    client->send({HttpMethod::Get, server.url("time"), {}, "", ""}, [&](const HttpResponse&) { called = true; });
    client.reset();
    // The predicate never holds, so the pump keeps running for its 400 ms. That outlasts the 200
    // ms delay, giving a late callback time to show itself.
    tests::pumpMainThreadUntil([] { return false; }, std::chrono::milliseconds(400));
    EXPECT_FALSE(called);
}

} // namespace
