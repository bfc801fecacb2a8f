// Flags are "--name value"; numbers must be whole and in range.
#include "tools/content-server/ServerOptions.h"

#include <charconv>
#include <cstring>

namespace contentserver {

// Turns the command line into a ServerOptions, or into a one-line reason for refusing it.
// parseOptions walks the arguments in flag and value pairs and sends every numeric value through
// parseNumber, which holds the range check. Fields without a flag keep what the caller's struct
// already had, except root, which is reset to the current folder first.
const char* usage()
{
    return "usage: content-server [--root DIR] [--port N] [--bind ADDRESS]\n"
           "                      [--delay-ms MS] [--stall-after BYTES] [--close-after BYTES]\n"
           "                      [--status CODE] [--rate BYTES_PER_SEC]\n"
           "Serves DIR (default: the current folder) read-only and GET /time. --port 0 picks a\n"
           "free port; the port is always printed on the first line of standard output.\n";
}

namespace {

// from_chars skips no spaces and stops at the first character that does not fit, so "80x" fails on
// rest != end, while empty and overflowing text fail through error. out is written only on
// success. T is spelled out for the 64-bit options because the literal 0 is an int and would not
// deduce the same type.
template <typename T> bool parseNumber(const char* text, T minimum, T maximum, T& out)
{
    T value{};
    const char* end = text + std::strlen(text);
    auto [rest, error] = std::from_chars(text, end, value);
    if (error != std::errc() || rest != end || value < minimum || value > maximum) return false;
    out = value;
    return true;
}

} // namespace

bool parseOptions(int argc, char** argv, ServerOptions& options, bool& help, std::string& error)
{
    help = false;
    options.root = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--help" || flag == "-h") {
            // Parsing stops here, so arguments after the help flag are not checked, while a bad
            // one before it has already failed.
            help = true;
            return true;
        }
        if (i + 1 >= argc) {
            // Reached when the last argument has no partner: "--port" gives "--port needs a
            // value", and "foo" gives "unknown argument foo".
            error = flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument " + flag;
            return false;
        }
        const char* value = argv[++i];
        bool ok = true;
        if (flag == "--root") options.root = value;
        else if (flag == "--bind") options.bind = value;
        else if (flag == "--port") ok = parseNumber(value, 0, 65535, options.port);
        else if (flag == "--delay-ms") ok = parseNumber(value, 0, 3600000, options.delayMs);
        else if (flag == "--stall-after") ok = parseNumber<std::int64_t>(value, 0, INT64_MAX, options.stallAfter);
        else if (flag == "--close-after") ok = parseNumber<std::int64_t>(value, 0, INT64_MAX, options.closeAfter);
        else if (flag == "--status") ok = parseNumber(value, 100, 599, options.status);
        else if (flag == "--rate") ok = parseNumber<std::int64_t>(value, 1, INT64_MAX, options.rate);
        else {
            error = "unknown flag " + flag;
            return false;
        }
        if (!ok) {
            error = "bad value for " + flag + ": " + value;
            return false;
        }
    }
    if (options.root.empty()) {
        error = "--root is empty";
        return false;
    }
    return true;
}

} // namespace contentserver
