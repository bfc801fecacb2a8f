// Screens the menus lead to that the game does not have yet: their buttons do nothing and say so
// in the log, once per screen, so a tester sees why.
#pragma once

#include <string>

namespace melodrift {

void logSceneNotBuilt(const std::string& scene);

} // namespace melodrift
