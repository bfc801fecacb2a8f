// One log line per missing screen for the whole run.
#include "game/menus/PendingScenes.h"

#include "engine/base/Log.h"

#include <set>

namespace melodrift {

void logSceneNotBuilt(const std::string& scene)
{
    static std::set<std::string> logged;
    if (logged.insert(scene).second) engine::log("Vantor: %s is not built yet", scene.c_str());
}

} // namespace melodrift
