// Reads the shell's output through a pipe.
#include "tests/support/SqliteShell.h"

#include <cstdio>

namespace tests {

std::string sqliteShell(const std::string& db, const std::string& command)
{
    // Double quotes around the command let SQL literals keep their single quotes, and 2>&1 sends
    // error messages down the same pipe.
    const std::string line = "sqlite3 '" + db + "' \"" + command + "\" 2>&1";
    std::string out;
    if (FILE* pipe = popen(line.c_str(), "r")) {
        char buffer[512];
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

} // namespace tests
