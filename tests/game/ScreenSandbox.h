// What a test of the game's screens stands on: the build's pictures, layouts and sounds behind a
// fresh writable folder that is searched first (so songs written there are found like bundled
// ones), the data decode hook, the virtual audio sink moving with the frames, no ad device, and
// a player record. Everything is put back when it goes; the Director is the fixture's to reset.
#pragma once

#include "tests/support/GameSandbox.h"

namespace tests {

class ScreenSandbox : public GameSandbox {
public:
    ScreenSandbox();
    ~ScreenSandbox();

    // The user record the screens read: colour and head 1, the tutorial done.
    static void setUser(int coins, bool soundOn = true);
};

} // namespace tests
