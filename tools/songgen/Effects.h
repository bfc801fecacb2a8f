// The game's short effect sounds (clicks, chimes, coins, whooshes, fanfares), each a few notes
// of General MIDI instruments and percussion rendered like the songs.
#pragma once

#include <string>
#include <vector>

namespace songgen {

std::vector<std::string> effectNames();
// Writes every effect as NAME into the folder; false with a message on the first failure.
bool writeEffects(const std::string& folder, const std::string& soundFont, std::string& error);

} // namespace songgen
