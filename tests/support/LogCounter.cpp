// Takes the log's one observer for its lifetime.
#include "tests/support/LogCounter.h"

#include "engine/base/Log.h"

#include <string>

namespace tests {

LogCounter::LogCounter()
{
    engine::Log::setObserver([this](engine::LogLevel level, const std::string&) {
        if (level != engine::LogLevel::Info) ++m_count;
    });
}

LogCounter::~LogCounter() { engine::Log::setObserver({}); }

} // namespace tests
