// Straight to the preference store, like every other setting: nothing is cached, so a switch
// read anywhere is the one last saved.
#include "game/core/AccessibilitySettings.h"

#include "engine/input/NotificationCenter.h"
#include "engine/ui/Text.h"
#include "game/storage/LocalDataManager.h"

namespace melodrift {

namespace {

bool read(const char* key) { return LocalDataManager::getInstance().getUserBoolValue(key, false); }

void write(const char* key, bool on)
{
    if (read(key) == on) return;
    LocalDataManager::getInstance().setUserBoolValue(key, on);
    AccessibilitySettings::apply();
    engine::NotificationCenter::getInstance().postNotification(AccessibilitySettings::ChangedEvent);
}

} // namespace

bool AccessibilitySettings::getSafePalette() { return read(SafePaletteKey); }

void AccessibilitySettings::setSafePalette(bool on) { write(SafePaletteKey, on); }

bool AccessibilitySettings::getReducedMotion() { return read(ReducedMotionKey); }

void AccessibilitySettings::setReducedMotion(bool on) { write(ReducedMotionKey, on); }

bool AccessibilitySettings::getStrongCaptions() { return read(StrongCaptionsKey); }

void AccessibilitySettings::setStrongCaptions(bool on) { write(StrongCaptionsKey, on); }

void AccessibilitySettings::apply() { engine::Text::setStrongRims(getStrongCaptions()); }

} // namespace melodrift
