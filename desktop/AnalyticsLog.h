// Where the desktop host sends analytics: one JSON object a line, {"time", "event", "params"},
// appended to a file so that tests and players can read what the game reported.
#pragma once

#include "game/sdk/FirebaseEventParam.h"

#include <string>
#include <vector>

namespace desktop {

class AnalyticsLog {
public:
    explicit AnalyticsLog(std::string path) : m_path(std::move(path)) {}

    // `time` is Unix seconds; parameters of an unknown type are left out, as the bundle does.
    bool append(double time, const std::string& event, const std::vector<melodrift::FirebaseEventParam>& params) const;
    const std::string& getPath() const { return m_path; }

private:
    std::string m_path;
};

} // namespace desktop
