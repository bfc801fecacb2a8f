// Log sinks: stderr, an optional file, an optional observer.
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace engine {

namespace {

struct LogState {
    std::mutex mutex;
    FILE* file = nullptr;
    bool quiet = false;
    std::function<void(LogLevel, const std::string&)> observer;
};

LogState& state()
{
    // Built on first use, so a log call made while other static objects are being constructed
    // still finds a working mutex.
    static LogState s;
    return s;
}

std::string format(const char* fmt, va_list args)
{
    // vsnprintf uses up the argument list it is given, so the measuring pass runs on a copy and
    // leaves args for the pass that writes.
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    // A negative count is a formatting error and zero an empty result; both give an empty line,
    // which write() still passes on to the sinks.
    if (n <= 0) return {};
    std::string out(static_cast<size_t>(n), '\0');
    // The limit counts the terminator, which lands on the string's own: "abc" measures 3, so the
    // limit is 4.
    std::vsnprintf(out.data(), out.size() + 1, fmt, args);
    // Callers often end their format with a newline; the sinks add their own.
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

const char* prefix(LogLevel level)
{
    switch (level) {
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    default: return "";
    }
}

} // namespace

void Log::write(LogLevel level, const std::string& line)
{
    // Copied under the lock but called after it is released: an observer that logs or replaces
    // itself would otherwise block on this non-recursive mutex.
    std::function<void(LogLevel, const std::string&)> observer;
    {
        auto& s = state();
        std::lock_guard lock(s.mutex);
        // Quiet holds back Info lines on stderr; the file and the observer still get them.
        if (!s.quiet || level != LogLevel::Info) std::fprintf(stderr, "%s%s\n", prefix(level), line.c_str());
        if (s.file) {
            std::fprintf(s.file, "%s%s\n", prefix(level), line.c_str());
            // Flushed per line, so what was logged just before a crash has already left the
            // process.
            std::fflush(s.file);
        }
        observer = s.observer;
    }
    if (observer) observer(level, line);
}

void Log::openFile(const std::string& path)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    if (s.file) std::fclose(s.file);
    // If fopen fails, file is null and write() goes on with the other sinks.
    s.file = path.empty() ? nullptr : std::fopen(path.c_str(), "a");
}

void Log::setQuiet(bool quiet)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.quiet = quiet;
}

void Log::setObserver(std::function<void(LogLevel, const std::string&)> observer)
{
    auto& s = state();
    std::lock_guard lock(s.mutex);
    s.observer = std::move(observer);
}

// A macro because va_start has to run inside the variadic function itself; it expects that
// function's last named parameter to be called fmt.
#define MELODRIFT_LOG_BODY(level)                                                                                                \
    va_list args;                                                                                                                \
    va_start(args, fmt);                                                                                                         \
    std::string line = format(fmt, args);                                                                                        \
    va_end(args);                                                                                                                \
    Log::write(level, line);

void log(const char* fmt, ...) { MELODRIFT_LOG_BODY(LogLevel::Info) }
void logWarning(const char* fmt, ...) { MELODRIFT_LOG_BODY(LogLevel::Warning) }
void logError(const char* fmt, ...) { MELODRIFT_LOG_BODY(LogLevel::Error) }

} // namespace engine
