// The content server run as a program: only files inside its folder, and bad flags refused.
#include "tests/support/ContentServerProcess.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The status line of a request written byte for byte, so no client tidies the path first.
std::string rawStatusLine(int port, const std::string& requestLine)
{
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // An empty answer equals none of the status lines in the table of cases, so a refused
    // connection shows up there as a mismatch.
    if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        close(fd);
        return "";
    }
    // Connection: close asks the server to hang up after its answer, which is what ends the recv
    // loop below.
    const std::string request = requestLine + "\r\nHost: 127.0.0.1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    // Without MSG_NOSIGNAL, writing to a connection the server has already closed would raise
    // SIGPIPE and end the whole test program.
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    std::string answer;
    char buffer[4096];
    ssize_t got;
    while ((got = recv(fd, buffer, sizeof buffer, 0)) > 0) answer.append(buffer, static_cast<std::size_t>(got));
    close(fd);
    return answer.substr(0, answer.find("\r\n"));
}

TEST(ContentServer, ServesOnlyFilesInsideItsFolder)
{
    tests::TempDir temp;
    // The served folder lies one level below the temporary folder, so secret.txt is its neighbour
    // and a single step up would reach it.
    const fs::path root = fs::path(temp.path()) / "served";
    fs::create_directories(root / "Songs");
    std::ofstream(root / "Songs" / "a.mp3") << "song";
    std::ofstream(fs::path(temp.path()) / "secret.txt") << "secret";
    // The link's own path is inside the served folder and only its target is outside, so checking
    // the path text alone would let it through.
    fs::create_symlink(fs::path(temp.path()) / "secret.txt", root / "Songs" / "link.mp3");
    tests::ContentServerProcess server(root.string());
    ASSERT_NE(server.port(), 0);

    struct Case {
        const char* request;
        const char* status;
    };
    // Doubled slashes and single dots still reach the song, while steps upward fail both plain and
    // percent-encoded. Folders get the same 404 as missing files.
    const Case cases[] = {
        {"GET /Songs/a.mp3 HTTP/1.1", "HTTP/1.1 200 OK"},
        {"HEAD /Songs/a.mp3 HTTP/1.1", "HTTP/1.1 200 OK"},
        {"GET /Songs//./a.mp3 HTTP/1.1", "HTTP/1.1 200 OK"},
        {"GET /../secret.txt HTTP/1.1", "HTTP/1.1 404 Not Found"},
        {"GET /Songs/../../secret.txt HTTP/1.1", "HTTP/1.1 404 Not Found"},
        {"GET /%2e%2e/secret.txt HTTP/1.1", "HTTP/1.1 404 Not Found"},
        {"GET /Songs/%2E%2E/%2E%2E/secret.txt HTTP/1.1", "HTTP/1.1 404 Not Found"},
        {"GET /Songs/link.mp3 HTTP/1.1", "HTTP/1.1 404 Not Found"},
        {"GET /Songs HTTP/1.1", "HTTP/1.1 404 Not Found"},
        {"GET / HTTP/1.1", "HTTP/1.1 404 Not Found"},
    };
    for (const Case& c : cases) EXPECT_EQ(rawStatusLine(server.port(), c.request), c.status) << c.request;
    // Read-only: nothing but GET and HEAD is answered with success.
    for (const char* method : {"PUT", "POST", "DELETE"}) {
        const std::string status = rawStatusLine(server.port(), std::string(method) + " /Songs/a.mp3 HTTP/1.1");
        EXPECT_EQ(status.find("HTTP/1.1 2"), std::string::npos) << method << ": " << status;
    }
    // The status alone does not show that DELETE left the disk untouched, so the file is looked
    // for again.
    EXPECT_TRUE(fs::exists(root / "Songs" / "a.mp3"));
}

TEST(ContentServer, RefusesBadFlagsAndMissingFolder)
{
    tests::TempDir temp;
    const std::string server = MELODRIFT_BUILD_DIR "/content-server";
    const std::string quiet = " >/dev/null 2>&1";
    // std::system returns a wait status, from which WEXITSTATUS takes the exit code: 2 for a bad
    // flag, 1 for a folder that does not exist.
    EXPECT_EQ(WEXITSTATUS(std::system((server + " --root " + temp.path() + " --port nope" + quiet).c_str())), 2);
    EXPECT_EQ(WEXITSTATUS(std::system((server + " --root " + temp.path() + " --frobnicate 1" + quiet).c_str())), 2);
    EXPECT_EQ(WEXITSTATUS(std::system((server + " --port 0 --root " + temp.path() + "/missing" + quiet).c_str())), 1);
}

} // namespace
