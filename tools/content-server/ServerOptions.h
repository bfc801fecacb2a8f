// The content server's command line: where to listen, which folder to serve, and the faults
// tests inject into file answers.
#pragma once

#include <cstdint>
#include <string>

namespace contentserver {

struct ServerOptions {
    std::string root;
    std::string bind = "127.0.0.1";
    // 0 picks a free port.
    int port = 8765;
    // Before every answer.
    int delayMs = 0;
    // Byte offsets in a file's body; -1 when off.
    std::int64_t stallAfter = -1;
    std::int64_t closeAfter = -1;
    // Every file is answered with this status and a short error page; 0 when off.
    int status = 0;
    // Bytes per second for file bodies; 0 is as fast as possible.
    std::int64_t rate = 0;
};

const char* usage();
// False with a reason on a malformed or unknown flag; `help` is set by --help.
bool parseOptions(int argc, char** argv, ServerOptions& options, bool& help, std::string& error);

} // namespace contentserver
