// The engine log: printf-style lines to stderr and, once opened, to a log file. Warnings and
// errors are counted so a smoke run can fail on any of them.
#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Info, Warning, Error };

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Log {
public:
    static void write(LogLevel level, const std::string& line);
    // Appends every line to this file from now on; an empty path closes it.
    static void openFile(const std::string& path);
    static void setQuiet(bool quiet);
    // Sees every line, for tests that check what was logged; an empty function removes it.
    static void setObserver(std::function<void(LogLevel, const std::string&)> observer);
};

} // namespace engine
