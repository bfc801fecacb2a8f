// Counts the warnings and errors logged while it lives, for tests that expect a failure to be
// reported exactly once, or not at all.
#pragma once

namespace tests {

class LogCounter {
public:
    LogCounter();
    ~LogCounter();
    LogCounter(const LogCounter&) = delete;
    LogCounter& operator=(const LogCounter&) = delete;
    int count() const { return m_count; }

private:
    int m_count = 0;
};

} // namespace tests
