// Names of the keys the automation script's `key` command can press.
#pragma once

#include <string>

namespace desktop {

bool isKnownKeyName(const std::string& name);

} // namespace desktop
