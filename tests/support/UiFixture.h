// A stage for widget and layout tests: the fixture folder on the search path, generated
// pictures registered under the names the fixture layouts use, and offscreen drawing.
#pragma once

#include "tests/support/StageFixture.h"

#include "engine/base/Color.h"

#include <functional>
#include <string>

namespace testsupport {

class UiFixture : public StageFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A w x h picture whose pixel colours come from paint(x, y), origin top-left.
    static void addPicture(const std::string& name, int w, int h, const std::function<engine::Color4B(int, int)>& paint);
    // Draws one frame offscreen and reads a pixel at design point (x, y), y up.
    static engine::Color4B pixelAt(float x, float y);
    static void drawFrame();
};

} // namespace testsupport
