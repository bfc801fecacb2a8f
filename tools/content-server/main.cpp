// content-server: serves a content folder (Tiles/ and Songs/ under it) and GET /time on
// 127.0.0.1 by default; prints the port first so scripts and tests can find it.
#include "tools/content-server/ContentServer.h"
#include "tools/content-server/ServerOptions.h"

#include <csignal>
#include <cstdio>
#include <filesystem>

#include <sys/prctl.h>

int main(int argc, char** argv)
{
    contentserver::ServerOptions options;
    bool help = false;
    std::string error;
    if (!contentserver::parseOptions(argc, argv, options, help, error)) {
        std::fprintf(stderr, "content-server: %s\n%s", error.c_str(), contentserver::usage());
        return 2;
    }
    if (help) {
        std::fputs(contentserver::usage(), stdout);
        return 0;
    }
    // Goes when whoever started it goes: the game's launcher script or a test.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    std::signal(SIGPIPE, SIG_IGN);

    std::error_code ec;
    if (!std::filesystem::is_directory(options.root, ec)) {
        std::fprintf(stderr, "content-server: %s is not a folder\n", options.root.c_str());
        return 1;
    }
    contentserver::ContentServer server(options);
    const int port = server.bind();
    if (port < 0) {
        std::fprintf(stderr, "content-server: cannot listen on %s:%d\n", options.bind.c_str(), options.port);
        return 1;
    }
    std::printf("%d\n", port);
    std::fflush(stdout);
    std::fprintf(stderr, "content-server: serving %s on http://%s:%d/\n", options.root.c_str(), options.bind.c_str(), port);
    return server.run() ? 0 : 1;
}
