// The content server's routes: the files of one folder, read-only and never anything outside
// it, the time-stamp endpoint, and the faults the options turn on.
#pragma once

#include "tools/content-server/ServerOptions.h"

#include <filesystem>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>

namespace httplib {
class DataSink;
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace contentserver {

// The regular file the request path names inside root (canonical), or nothing: ".." segments,
// symbolic links leading out, folders and missing files all give nothing.
std::optional<std::filesystem::path> resolveInside(const std::filesystem::path& root, const std::string& requestPath);

class ContentServer {
public:
    explicit ContentServer(ServerOptions options);
    ~ContentServer();
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    // The port bound, or -1 on failure.
    int bind();
    // Serves until the process ends.
    bool run();

private:
    void serveFile(const httplib::Request& request, httplib::Response& response);
    bool sendSlice(std::ifstream& file, std::size_t offset, std::size_t length, httplib::DataSink& sink, bool& stalled) const;

    ServerOptions m_options;
    std::filesystem::path m_root;
    std::unique_ptr<httplib::Server> m_server;
};

} // namespace contentserver
