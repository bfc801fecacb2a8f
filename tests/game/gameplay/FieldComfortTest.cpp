// The play field under the comfort switches, drawn offscreen and read back: the safe palette's
// tile states stand apart from the field and from each other by the WCAG contrast, a missed tile
// blinks only while motion is not reduced, captions get their rims, and every switch applies to
// a field already open.
#include "game/gameplay/FieldComfort.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/Renderer.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/Text.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/GameManager.h"
#include "tests/game/gameplay/PlayFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace {

using melodrift::AccessibilitySettings;
using melodrift::TileNode;

// Two rows beside the start tile, then a long tile: every kind of tile on screen before the start.
const std::vector<std::string> kChart = {"400,0,0,1,0,1,1", "900,0,900,0,0,1,0", "1300,0,0,1,0,0,0", "3000,0,0,1,0,0,0"};

double luminance(engine::Color4B c)
{
    const auto linear = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(c.r) + 0.7152 * linear(c.g) + 0.0722 * linear(c.b);
}

double contrast(engine::Color4B a, engine::Color4B b)
{
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

class FieldComfort : public tests::PlayFixture {
protected:
    void SetUp() override
    {
        PlayFixture::SetUp();
        engine::Renderer::getInstance().start("offscreen", {720.f, 1280.f});
        engine::Director::getInstance().setFrameSize(engine::Size(720, 1280));
    }
    void TearDown() override
    {
        AccessibilitySettings::setSafePalette(false);
        AccessibilitySettings::setReducedMotion(false);
        AccessibilitySettings::setStrongCaptions(false);
        engine::Renderer::getInstance().start("none", {720.f, 1280.f});
        PlayFixture::TearDown();
    }

    static engine::Color4B pixel(engine::Vec2 design)
    {
        const engine::Vec2 at = engine::Director::getInstance().convertDesignPointToFrame(design);
        return engine::Renderer::getInstance().readPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    }

    // The colour most of a node's box (its part from `from` to `to` of its height, inset from
    // the sides) is drawn in: stripes, rims, crosses and labels are the smaller share.
    static engine::Color4B bodyColor(engine::Node* node, float from = 0.1f, float to = 0.6f)
    {
        const engine::Size size = node->getContentSize();
        std::map<int, std::vector<engine::Color4B>> buckets;
        for (float fy = from; fy <= to; fy += 0.05f) {
            for (float fx = 0.1f; fx <= 0.9f; fx += 0.04f) {
                const engine::Vec2 at = node->convertToWorldSpace({size.width * fx, size.height * fy});
                // Only what is on screen.
                if (at.y < 0.f || at.y >= 1280.f) continue;
                const engine::Color4B c = pixel(at);
                buckets[(c.r >> 4) << 8 | (c.g >> 4) << 4 | (c.b >> 4)].push_back(c);
            }
        }
        const auto& most = std::max_element(buckets.begin(), buckets.end(), [](const auto& a, const auto& b) {
                               return a.second.size() < b.second.size();
                           })->second;
        return most[most.size() / 2];
    }

    TileNode* tileAt(size_t row, size_t index) const { return m_scene->getTileRows().at(row).at(index).get(); }

    // Plays a tile as a tap on its lowest part would, without the run's rules around it.
    static void press(TileNode* tile)
    {
        tile->setTouchCheckCallback(nullptr);
        tile->setTouchStartCallback(nullptr);
        tile->setShowGameState(nullptr);
        tile->setShowGameScore(nullptr);
        tile->TouchBeginImp({tile->getContentSize().width * 0.5f, 10.f});
    }
};

TEST_F(FieldComfort, SafeTilesStandApartFromTheFieldAndFromEachOtherOnceSwitchedOn)
{
    makeSong(kChart, 10.0);
    startScene();
    frames(2);
    TileNode* start = tileAt(0, 0);
    TileNode* tapped = tileAt(1, 0);
    TileNode* missed = tileAt(1, 1);
    TileNode* tap = tileAt(1, 2);
    TileNode* hold = tileAt(2, 0);
    ASSERT_TRUE(hold->getTileData().IsLong);
    const engine::Color4B usual = bodyColor(tap);

    // Switched on with the field open: it re-draws at once.
    AccessibilitySettings::setSafePalette(true);
    press(tapped);
    press(hold);
    missed->showMissed();
    // The blink of the safe palette with full motion is over within a second; the mark stays.
    frames(70);
    // A coin block of the bonus round, shown over an empty part of the field for the shot.
    m_scene->createBonusNode();
    engine::Node* block = m_scene->getBonusBlocks().back().get();
    engine::Node* bonus = engine::seekNodeByName(m_scene.get(), "Node_Bonus");
    ASSERT_NE(bonus, nullptr);
    bonus->setVisible(true);
    if (engine::Node* title = engine::seekNodeByName(bonus, "Img_Bonus")) title->setVisible(false);
    block->setPosition(bonus->convertToNodeSpace({270.f, 880.f}));
    frames(1);
    // Kept under the build folder to be looked at.
    engine::FileUtils::getInstance().createDirectory(std::string(MELODRIFT_BUILD_DIR) + "/screenshots");
    const std::string shot = std::string(MELODRIFT_BUILD_DIR) + "/screenshots/safe_field.png";
    EXPECT_TRUE(engine::Renderer::getInstance().saveScreenshot(shot));
    EXPECT_NE(bodyColor(tap), usual) << "the open field took the safe palette";

    // The field's worst spot: the brightest of empty places left and right of the tiles.
    engine::Color4B field = pixel({100.f, 130.f});
    for (engine::Vec2 at : {engine::Vec2{620.f, 130.f}, engine::Vec2{90.f, 920.f}, engine::Vec2{450.f, 100.f}})
        if (luminance(pixel(at)) > luminance(field)) field = pixel(at);

    auto* held = dynamic_cast<engine::Node*>(engine::seekNodeByName(hold, "Img_Press"));
    ASSERT_NE(held, nullptr);
    ASSERT_GT(held->getContentSize().height, 40.f);
    const std::vector<std::pair<std::string, engine::Color4B>> light = {
        {"tap", bodyColor(tap)}, {"held", bodyColor(held, 0.3f, 0.7f)}, {"bonus", bodyColor(block, 0.2f, 0.35f)}};
    const std::vector<std::pair<std::string, engine::Color4B>> middle = {{"hold", bodyColor(hold, 0.3f, 1.f)},
                                                                         {"start", bodyColor(start, 0.6f, 0.75f)},
                                                                         {"tapped", bodyColor(tapped)},
                                                                         {"missed", bodyColor(missed)}};
    for (const auto& group : {light, middle}) {
        for (const auto& [name, color] : group)
            EXPECT_GE(contrast(color, field), 3.0) << name << " against the field, in " << shot;
    }
    for (const auto& [a, ca] : light) {
        for (const auto& [b, cb] : middle) EXPECT_GE(contrast(ca, cb), 3.0) << a << " against " << b << ", in " << shot;
    }
    // Of one level, told apart by their patterns: the hold tile's stripes, the bonus block's rim.
    const engine::Size holdSize = hold->getContentSize();
    bool striped = false;
    for (float fx = 0.05f; fx < 0.95f; fx += 0.02f) {
        const float x = hold->convertToWorldSpace({holdSize.width * fx, 0.f}).x;
        const engine::Color4B c = pixel({x, 1100.f});
        if (contrast(c, middle[0].second) > 1.4) striped = true;
    }
    EXPECT_TRUE(striped) << "stripes along the hold tile";
    const engine::Color4B rim = pixel(block->convertToWorldSpace({4.f, block->getContentSize().height * 0.5f}));
    EXPECT_GE(contrast(rim, light[2].second), 3.0) << "the bonus block's rim";
}

TEST_F(FieldComfort, AMissedTileBlinksOnlyWhileMotionIsNotReduced)
{
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced ? "reduced motion" : "full motion");
        makeSong(kChart, 10.0);
        startScene();
        // Switched with the field open, before the run starts.
        AccessibilitySettings::setReducedMotion(reduced);
        TileNode* start = tileAt(0, 0);
        tap(start->convertToWorldSpace({start->getContentSize().width * 0.5f, start->getContentSize().height * 0.5f}));
        ASSERT_TRUE(runUntil([this] { return m_scene->isRunning(); }, 30));
        ASSERT_TRUE(runUntil([this] { return !m_scene->getTileRows().empty() && tileAt(0, 0)->isMissed(); }, 240));
        TileNode* missed = tileAt(0, 0);
        // The tile's own body, wherever the wind-back moves it, frame by frame until just before
        // the relive offer dims the screen.
        std::vector<double> shades;
        for (int frame = 0; frame < 50; ++frame) {
            frames(1);
            const engine::Size size = missed->getContentSize();
            shades.push_back(luminance(pixel(missed->convertToWorldSpace({size.width * 0.3f, size.height * 0.3f}))));
        }
        // Turns between lighter and darker by a visible step.
        int turns = 0;
        int direction = 0;
        double last = shades.front();
        for (double shade : shades) {
            if (std::fabs(shade - last) < 0.05) continue;
            const int now = shade > last ? 1 : -1;
            if (direction != 0 && now != direction) ++turns;
            direction = now;
            last = shade;
        }
        if (reduced) EXPECT_EQ(turns, 0) << "steady, the mark easing in";
        else EXPECT_GE(turns, 4) << "four blinks in a second";
        // Relived, the row is to be tapped again: the mark gives way to the start marker.
        m_scene->onGameRelive();
        frames(1);
        EXPECT_FALSE(missed->isMissed());
        const engine::Size size = missed->getContentSize();
        const engine::Color4B body = pixel(missed->convertToWorldSpace({size.width * 0.3f, size.height * 0.3f}));
        EXPECT_FALSE(body.r > 180 && body.g < 110 && body.b < 60)
            << "no vermilion mark left " << int(body.r) << "," << int(body.g) << "," << int(body.b);
        m_scene = nullptr;
        engine::Director::getInstance().reset();
    }
}

TEST_F(FieldComfort, StrongCaptionsRimTheFieldsLabelsAtOnce)
{
    makeSong(kChart, 10.0);
    startScene();
    auto* name = dynamic_cast<engine::Text*>(engine::seekShownNodeByName(m_scene.get(), "Text_SongName"));
    ASSERT_NE(name, nullptr);
    // Dark pixels in the label's box: the rim of a white caption.
    const auto darkPixels = [&] {
        frames(1);
        const engine::Size size = name->getContentSize();
        int dark = 0;
        for (float fy = 0.f; fy <= 1.f; fy += 0.05f) {
            for (float fx = 0.f; fx <= 1.f; fx += 0.01f)
                if (luminance(pixel(name->convertToWorldSpace({size.width * fx, size.height * fy}))) < 0.01) ++dark;
        }
        return dark;
    };
    const int before = darkPixels();
    AccessibilitySettings::setStrongCaptions(true);
    EXPECT_TRUE(engine::Text::getStrongRims());
    const int after = darkPixels();
    EXPECT_GT(after, before + 30) << "black rims round the white song name";
    EXPECT_EQ(name->getDrawnOutlineColor(), engine::Color4B(0, 0, 0, 255));
    EXPECT_GE(name->getDrawnOutlineSize(), 2);
    AccessibilitySettings::setStrongCaptions(false);
    EXPECT_LE(darkPixels(), before + 5) << "and gone again when switched off";
}

} // namespace
