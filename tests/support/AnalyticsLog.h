// The analytics events a run appended to analytics.jsonl, in order, as "name {params}" with the
// parameters as the host wrote them, so a test can compare a whole sequence at once.
#pragma once

#include <string>
#include <vector>

namespace tests {

// Every event of the log text, or only those after the last event called since (none when it
// never came).
std::vector<std::string> analyticsEvents(const std::string& log, const std::string& since = "");

} // namespace tests
