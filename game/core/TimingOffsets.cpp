// Straight to the preference store, like every other setting.
#include "game/core/TimingOffsets.h"

#include "game/core/JsonManager.h"
#include "game/storage/LocalDataManager.h"

#include <algorithm>

namespace melodrift {

// Pulls an offset into ±Limit: 730 becomes 500, -730 becomes -500. Both getters pass what they
// read through here, so an out-of-range stored value is corrected for the caller but not rewritten
// in the store.
int TimingOffsets::clampMs(int ms) { return std::clamp(ms, -Limit, Limit); }

int TimingOffsets::getAudioMs() { return clampMs(LocalDataManager::getInstance().getUserIntValue(AudioKey, 0)); }

void TimingOffsets::setAudioMs(int ms) { LocalDataManager::getInstance().setUserIntValue(AudioKey, clampMs(ms)); }

int TimingOffsets::getVisualMs() { return clampMs(LocalDataManager::getInstance().getUserIntValue(VisualKey, 0)); }

std::string TimingOffsets::describeMs(int ms)
{
    // The sign is written here and the count gets the magnitude: -8 gives "-" and 8, while 0 gets
    // no sign.
    const char* sign = ms > 0 ? "+" : ms < 0 ? "-" : "";
    return sign + JsonManager::getInstance().getCountString("timing_ms", ms < 0 ? -ms : ms);
}

void TimingOffsets::setVisualMs(int ms) { LocalDataManager::getInstance().setUserIntValue(VisualKey, clampMs(ms)); }

} // namespace melodrift
