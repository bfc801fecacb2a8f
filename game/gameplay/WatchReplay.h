// Watching a run again from the result screen: the play scene plays the run's replay back,
// pays and stores nothing, and the result screen comes back after it without paying again.
#pragma once

#include <string>

namespace engine {
class Scene;
} // namespace engine

namespace melodrift {

class WatchReplay {
public:
    // The play scene watching the file, or null (logged) when it cannot be read.
    static engine::Scene* createScene(const std::string& path);
};

} // namespace melodrift
