// One event a line: {"time":T,"event":"NAME","params":{...}}.
#include "tests/support/AnalyticsLog.h"

#include <sstream>

namespace tests {

std::vector<std::string> analyticsEvents(const std::string& log, const std::string& since)
{
    std::vector<std::string> events;
    std::istringstream lines(log);
    std::string line;
    // With no since, collecting starts at the first line; otherwise nothing is kept until that
    // event turns up.
    bool started = since.empty();
    while (std::getline(lines, line)) {
        const std::string eventKey = "\"event\":\"";
        const size_t nameStart = line.find(eventKey);
        if (nameStart == std::string::npos) continue;
        const size_t nameBegin = nameStart + eventKey.size();
        const std::string name = line.substr(nameBegin, line.find('"', nameBegin) - nameBegin);
        const size_t params = line.find("\"params\":");
        std::string values = params == std::string::npos ? "{}" : line.substr(params + 9);
        // What follows the params key still carries the brace that closes the whole line, so
        // {"a":1}} becomes {"a":1}.
        if (!values.empty() && values.back() == '}') values.pop_back();
        // Each further match empties the list again, so the last one decides, and the event itself
        // is not returned.
        if (name == since) {
            events.clear();
            started = true;
            continue;
        }
        if (started) events.push_back(name + " " + values);
    }
    return started ? events : std::vector<std::string>{};
}

} // namespace tests
