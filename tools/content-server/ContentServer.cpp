// File bodies go out through a content provider in small slices, which is where the faults
// are applied: a stall or an early close at a byte offset, or a steady rate.
#include "tools/content-server/ContentServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <thread>
#include <vector>

namespace contentserver {

namespace fs = std::filesystem;

namespace {

// Serves the files below one root folder and a time stamp over HTTP, and can delay, stall, cut,
// pace or replace the file answers. The constructor resolves the root and registers the routes;
// bind() must then succeed before run() listens. A file request goes through serveFile, which has
// resolveInside turn the path into a real file and hands httplib a content provider. httplib calls
// that provider repeatedly with the offset reached, and each sendSlice call writes one short
// slice, so a fault can begin at an exact byte.
constexpr std::size_t kSliceBytes = 16 * 1024;
// A paced body goes out in this many slices a second.
constexpr std::int64_t kPaceSlicesPerSecond = 20;
// Far longer than any client timeout, so a stalled body reads as a dead link.
constexpr auto kStall = std::chrono::seconds(60);

std::string contentType(const fs::path& path)
{
    const std::string extension = path.extension().string();
    if (extension == ".mp3") return "audio/mpeg";
    if (extension == ".csv") return "text/csv";
    if (extension == ".json") return "application/json";
    if (extension == ".png") return "image/png";
    if (extension == ".plist") return "application/xml";
    return "application/octet-stream";
}

std::string timeStampJson()
{
    const auto now = std::chrono::system_clock::now().time_since_epoch();
    const long long milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(now).count();
    char text[96];
    // The remainder is padded to three digits so that both parts read as one count of
    // milliseconds: 5042 becomes 5 and 042, where an unpadded 42 would give 542.
    std::snprintf(text, sizeof text, "{\"data\":{\"t\":\"%lld%03lld\"}}", milliseconds / 1000, milliseconds % 1000);
    return text;
}

} // namespace

std::optional<fs::path> resolveInside(const fs::path& root, const std::string& requestPath)
{
    if (requestPath.find('\0') != std::string::npos) return std::nullopt;
    fs::path relative;
    std::size_t begin = 0;
    // Empty and "." segments are dropped, so "/Songs//a.mp3" gives Songs/a.mp3. Losing the leading
    // slash matters: root / relative would discard root if relative were absolute.
    while (begin <= requestPath.size()) {
        std::size_t end = requestPath.find('/', begin);
        if (end == std::string::npos) end = requestPath.size();
        const std::string segment = requestPath.substr(begin, end - begin);
        if (segment == "..") return std::nullopt;
        if (!segment.empty() && segment != ".") relative /= segment;
        begin = end + 1;
    }
    if (relative.empty()) return std::nullopt;
    std::error_code ec;
    const fs::path full = fs::canonical(root / relative, ec);
    if (ec) return std::nullopt;
    // Symbolic links are followed by canonical(); what they reach must still be inside.
    auto [rootEnd, fullEnd] = std::mismatch(root.begin(), root.end(), full.begin(), full.end());
    // The comparison goes by path components: with root /srv/a, the file /srv/ab/x fails at a
    // against ab, where a string prefix would match.
    if (rootEnd != root.end()) return std::nullopt;
    if (!fs::is_regular_file(full, ec)) return std::nullopt;
    return full;
}

ContentServer::ContentServer(ServerOptions options) : m_options(std::move(options)), m_server(std::make_unique<httplib::Server>())
{
    std::error_code ec;
    m_root = fs::canonical(m_options.root, ec);
    // An empty m_root marks an unusable folder, which bind() reports as -1.
    if (ec || !fs::is_directory(m_root, ec)) m_root.clear();

    if (m_options.delayMs > 0) {
        m_server->set_pre_routing_handler([delay = m_options.delayMs](const httplib::Request&, httplib::Response&) {
            std::this_thread::sleep_for(std::chrono::milliseconds(delay));
            return httplib::Server::HandlerResponse::Unhandled;
        });
    }
    // httplib tries handlers in the order they were registered, so /time has to come before the
    // catch-all below.
    m_server->Get("/time", [](const httplib::Request&, httplib::Response& response) {
        response.set_header("Cache-Control", "no-store");
        response.set_content(timeStampJson(), "application/json");
    });
    m_server->Get(R"(/.*)",
                  [this](const httplib::Request& request, httplib::Response& response) { serveFile(request, response); });
    m_server->set_logger([](const httplib::Request& request, const httplib::Response& response) {
        std::fprintf(stderr, "content-server: %s %s %d\n", request.method.c_str(), request.path.c_str(), response.status);
    });
}

ContentServer::~ContentServer() = default;

int ContentServer::bind()
{
    if (m_root.empty()) return -1;
    if (m_options.port == 0) return m_server->bind_to_any_port(m_options.bind);
    return m_server->bind_to_port(m_options.bind, m_options.port) ? m_options.port : -1;
}

bool ContentServer::run() { return m_server->listen_after_bind(); }

void ContentServer::serveFile(const httplib::Request& request, httplib::Response& response)
{
    // Answered before the path is looked up, so missing files get this status as well; /time has
    // its own handler and is unaffected.
    if (m_options.status != 0) {
        response.status = m_options.status;
        response.set_content("status " + std::to_string(m_options.status) + "\n", "text/plain");
        return;
    }
    const auto path = resolveInside(m_root, request.path);
    std::error_code ec;
    const auto size = path ? fs::file_size(*path, ec) : 0;
    // Shared because the provider runs after this call returns and is kept in a std::function,
    // which needs copyable captures; a stream cannot be copied.
    auto file = path && !ec ? std::make_shared<std::ifstream>(*path, std::ios::binary) : nullptr;
    if (!file || !*file) {
        response.status = 404;
        response.set_content("not found\n", "text/plain");
        return;
    }
    response.set_content_provider(
        static_cast<std::size_t>(size), contentType(*path),
        [this, file, stalled = false](std::size_t offset, std::size_t length, httplib::DataSink& sink) mutable {
            return sendSlice(*file, offset, length, sink, stalled);
        });
}

bool ContentServer::sendSlice(std::ifstream& file, std::size_t offset, std::size_t length, httplib::DataSink& sink,
                              bool& stalled) const
{
    std::size_t slice = std::min(length, kSliceBytes);
    const auto at = static_cast<std::int64_t>(offset);
    if (m_options.closeAfter >= 0) {
        // Returning false drops the connection with the body short of its announced length.
        if (at >= m_options.closeAfter) return false;
        // Trimmed to land on the offset exactly: with closeAfter 20000 and no other limit the
        // slices are 16384 and 3616 bytes, and the next call closes.
        slice = std::min<std::size_t>(slice, static_cast<std::size_t>(m_options.closeAfter - at));
    }
    if (m_options.stallAfter >= 0 && !stalled) {
        if (at >= m_options.stallAfter) {
            // The flag lives in the provider, so each response stalls once; after the wait this
            // slice and the rest of the body still go out.
            stalled = true;
            std::this_thread::sleep_for(kStall);
        } else {
            slice = std::min<std::size_t>(slice, static_cast<std::size_t>(m_options.stallAfter - at));
        }
    }
    if (m_options.rate > 0) {
        // At 40000 bytes a second a slice is 2000 bytes and the sleep after it 50 ms. The minimum
        // of 1 keeps rates below 20 from giving empty slices that never advance.
        slice = std::min<std::size_t>(slice,
                                      static_cast<std::size_t>(std::max<std::int64_t>(1, m_options.rate / kPaceSlicesPerSecond)));
    }

    std::vector<char> bytes(slice);
    file.seekg(static_cast<std::streamoff>(offset));
    file.read(bytes.data(), static_cast<std::streamsize>(slice));
    // A short read leaves the announced length out of reach, so the connection is dropped.
    if (file.gcount() != static_cast<std::streamsize>(slice)) return false;
    if (!sink.write(bytes.data(), slice)) return false;
    if (m_options.rate > 0) {
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<std::int64_t>(slice) * 1000000 / m_options.rate));
    }
    return true;
}

} // namespace contentserver
