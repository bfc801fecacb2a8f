// Widgets drawn offscreen and touched: timers, buttons, labels and outlines, sliders, bars,
// number labels, particles, and drags inside a scroll view.
#include "engine/input/InputQueue.h"
#include "engine/layout/LayoutReader.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/ProgressTimer.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "tests/support/UiFixture.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include <string>
#include <vector>

using namespace engine;

namespace {

// Loads one layout onto a stage for each test, then touches its widgets through the input queue or
// draws a frame and reads pixels back. Widgets are looked up by name and type in that layout;
// labels are mostly created by the tests themselves. Touches are followed by a frame, and pixels
// are read after drawFrame, because a change does not show in the picture before then. Tests that
// change the frame size or the font language put it back, since both live in singletons shared
// with other tests.
class Widgets : public testsupport::UiFixture {
protected:
    void SetUp() override
    {
        UiFixture::SetUp();
        m_scene = stage();
        m_root = LayoutReader::createNode("layout/Fixture.csb");
        m_scene->addChild(m_root);
    }

    // Gives null both when no node has the name and when the node is of another type.
    template <typename T> T* find(const std::string& name) { return dynamic_cast<T*>(seekNodeByName(m_root, name)); }

    // Queues the event and runs a frame so that it is delivered before the caller checks the
    // result.
    static void touch(TouchPhase phase, Vec2 at, int id = 0)
    {
        InputQueue::getInstance().push(TouchEvent{phase, id, at, 0.0});
        frames(1);
    }

    Scene* m_scene = nullptr;
    Node* m_root = nullptr;
};

TEST_F(Widgets, RadialTimerSweepsClockwiseFromTwelve)
{
    auto* timer = find<ProgressTimer>("Progress_Radial");
    ASSERT_NE(timer, nullptr);
    // The picture covers (550, 450)-(650, 550); probes in each quadrant.
    const Vec2 upperRight(630.f, 530.f), lowerRight(630.f, 470.f), lowerLeft(570.f, 470.f), upperLeft(570.f, 530.f);
    const Color4B magenta(255, 0, 255, 255);
    struct Case {
        float percent;
        bool reverse;
        std::vector<bool> shown; // upper right, lower right, lower left, upper left
    };
    // The probes lie 45, 135, 225 and 315 degrees clockwise from twelve. 20% sweeps 72 degrees and
    // reaches just the first; 50% sweeps 180 and reaches two. Reversed, 30% sweeps 108 degrees the
    // other way, past the upper left at 45 but short of the lower left at 135.
    const Case cases[] = {
        {0.f, false, {false, false, false, false}}, {20.f, false, {true, false, false, false}},
        {50.f, false, {true, true, false, false}},  {100.f, false, {true, true, true, true}},
        {30.f, true, {false, false, false, true}},
    };
    for (const Case& c : cases) {
        // One timer serves all cases, so percentage and direction are both set each time and
        // nothing carries over.
        timer->setPercentage(c.percent);
        timer->setReverseDirection(c.reverse);
        drawFrame();
        const Vec2 probes[] = {upperRight, lowerRight, lowerLeft, upperLeft};
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(pixelAt(probes[i].x, probes[i].y) == magenta, c.shown[i]) << c.percent << "% probe " << i;
    }
}

TEST_F(Widgets, TouchEventsAndClick)
{
    auto* button = find<ImageView>("ImgBtn_Close");
    ASSERT_NE(button, nullptr);
    std::vector<TouchEventType> events;
    int clicks = 0;
    button->addTouchEventListener([&](Ref* sender, TouchEventType type) {
        EXPECT_EQ(sender, button);
        events.push_back(type);
    });
    button->addClickEventListener([&](Ref*) { ++clicks; });
    const Vec2 centre = button->convertToWorldSpace({20.f, 20.f});
    touch(TouchPhase::Began, centre);
    // The finger stays on the button, so the press goes on and the listener hears Moved.
    touch(TouchPhase::Moved, centre + Vec2(5.f, 0.f));
    touch(TouchPhase::Ended, centre);
    EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Moved, TouchEventType::Ended}));
    // The click comes on top of the touch events, once for a press released on the button.
    EXPECT_EQ(clicks, 1);

    events.clear();
    touch(TouchPhase::Began, centre);
    touch(TouchPhase::Ended, {10.f, 10.f});
    EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Cancelled})) << "released outside";

    events.clear();
    button->setTouchEnabled(false);
    touch(TouchPhase::Began, centre);
    touch(TouchPhase::Ended, centre);
    // Enabled again before its parent is hidden, so the second tap is refused because of
    // visibility alone.
    button->setTouchEnabled(true);
    button->getParent()->setVisible(false);
    touch(TouchPhase::Began, centre);
    touch(TouchPhase::Ended, centre);
    EXPECT_TRUE(events.empty()) << "disabled, then hidden with its parent";
    // Still the one click from the first tap: neither the release outside nor the two refused taps
    // added any.
    EXPECT_EQ(clicks, 1);
}

TEST_F(Widgets, LabelsKeepTheirDesignSizeOnDenserFrames)
{
    Text* label = Text::create("Melodrift 123", "DejaVu Sans", 40.f);
    const Size atDesign = label->getContentSize();
    // A frame 1.5 times as dense in each direction; the label made under it must still report its
    // size in design units.
    Director::getInstance().setFrameSize({1080.f, 1920.f});
    Text* dense = Text::create("Melodrift 123", "DejaVu Sans", 40.f);
    // Restored before the checks, so a failing one cannot leave the dense frame behind. The
    // tolerance of 3 allows for glyph sizes rounded differently at the two densities.
    Director::getInstance().setFrameSize({720.f, 1280.f});
    EXPECT_NEAR(dense->getContentSize().width, atDesign.width, 3.f);
    EXPECT_NEAR(dense->getContentSize().height, atDesign.height, 3.f);
}

TEST_F(Widgets, LabelsFollowTheGamesLanguageAtOnce)
{
    engine::FontLibrary& fonts = engine::FontLibrary::getInstance();
    const std::string before = fonts.getSystemFontLanguage();
    fonts.setSystemFontLanguage("en");
    // The layouts' Latin font lacks Thai: the label takes the system font of the language instead.
    Text* layoutFont = Text::create("ภาษาไทย", "DejaVu Sans", 30.f);
    Text* system = Text::create("ภาษาไทย", "", 30.f);
    // Reading the size here makes the label render in the old language first, so the later read
    // has to notice the change by itself.
    const float latinWidth = system->getRenderedSize().width;
    fonts.setSystemFontLanguage("th");
    // Redrawn with the Thai face on the next look, without a new text.
    const float thaiWidth = system->getRenderedSize().width;
    EXPECT_NE(thaiWidth, latinWidth) << "still the font of the old language";
    // This label was also created under English, yet must end up with the same Thai face as the
    // system-font label.
    EXPECT_NEAR(layoutFont->getRenderedSize().width, thaiWidth, 1.f);
    // A Latin text keeps the layout's font.
    Text* latin = Text::create("Melodrift", "DejaVu Sans", 30.f);
    // The file does not exist, so the library falls back to a font of its own; the near-equal
    // width is how the test tells which face the Latin label used.
    Text* dejaVu = Text::create("Melodrift", "fonts/none.ttf", 30.f);
    EXPECT_NEAR(latin->getRenderedSize().width, dejaVu->getRenderedSize().width, 0.5f);
    fonts.setSystemFontLanguage(before);
}

TEST_F(Widgets, ShrinkToFitTakesTheLargestSizeThatFitsTheBox)
{
    struct Case {
        const char* text;
        Size box;
        float fontSize;
        bool shrinks;
    };
    const Case cases[] = {
        {"Yankee Doodle", {400.f, 60.f}, 40.f, false},
        // Too wide for one line at 40, too low for two: one line, as wide as the box allows.
        {"Mary Had a Little Lamb", {400.f, 60.f}, 40.f, true},
        {"Бесплатно", {120.f, 40.f}, 34.f, true},
        {"Miễn phí", {100.f, 40.f}, 34.f, true},
        // A box with room for two lines keeps the size and wraps.
        {"Network error. Please check your connection and try again.", {560.f, 120.f}, 32.f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Text* label = Text::create(c.text, "", c.fontSize);
        label->setTextAreaSize(c.box);
        // The box gives the limits, and this mode lets the font size drop until the text meets
        // them.
        label->setOverflow(Text::Overflow::Shrink);
        const Size drawn = label->getRenderedSize();
        const float size = label->getRenderedFontSize();
        EXPECT_LE(drawn.width, c.box.width);
        EXPECT_LE(drawn.height, c.box.height);
        // Compares two yes-or-no answers: a label that shrinks without need fails just like one
        // that should shrink and does not.
        EXPECT_EQ(size < c.fontSize, c.shrinks) << drawn.width << "x" << drawn.height << " at " << size;
        if (!c.shrinks) continue;
        // One point more would not fit.
        Text* larger = Text::create(c.text, "", size + 1.f);
        larger->setTextAreaSize(c.box);
        const Size over = larger->getRenderedSize();
        EXPECT_TRUE(over.width > c.box.width || over.height > c.box.height) << size;
    }
}

TEST_F(Widgets, BoxedLabelsWrapWithinTheirWidth)
{
    FontLibrary& fonts = FontLibrary::getInstance();
    // Labels are rendered at their design size times this scale, so the test needs the same factor
    // to open a matching font and to convert pixels back to design units.
    const float scale = std::clamp(Director::getInstance().getFitScale(), 0.25f, 4.f);
    struct Case {
        const char* language;
        const char* text;
        // Lines are laid out as SDL_ttf wraps them.
        bool asSdl;
    };
    const Case cases[] = {
        {"en", "Play the first song to the end to unlock it", true},
        {"ja", "最初の曲を最後までプレイしてロックを解除しよう", true},
        {"th", "รับรางวัลประจำวันให้ครบเจ็ดวันเพื่อปลดล็อก", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        fonts.setSystemFontLanguage(c.language);
        Text* label = Text::create(c.text, "", 30.f);
        label->setTextAreaSize({260.f, 400.f});
        const Size drawn = label->getRenderedSize();
        // At a scale of 1.5 the 30-point label uses a 45-point font.
        TTF_Font* font = fonts.getFont(fonts.resolve(""), static_cast<int>(std::lround(30.f * scale)));
        EXPECT_LE(drawn.width, 260.f);
        // More than one and a half line heights means the text took at least two lines.
        EXPECT_GT(drawn.height * scale, 1.5f * static_cast<float>(TTF_FontLineSkip(font)));
        // Thai is left out because its lines break at dictionary words, where SDL_ttf's own
        // wrapping gives no reference.
        if (c.asSdl) {
            // The reference picture: the box width is turned into pixels for SDL_ttf, and the
            // resulting size is divided by the scale again below. The caller owns the surface and
            // frees it.
            SDL_Surface* sdl =
                TTF_RenderUTF8_Solid_Wrapped(font, c.text, {255, 255, 255, 255}, static_cast<Uint32>(260.f * scale));
            ASSERT_NE(sdl, nullptr);
            EXPECT_NEAR(drawn.width, static_cast<float>(sdl->w) / scale, 0.5f);
            EXPECT_NEAR(drawn.height, static_cast<float>(sdl->h) / scale, 0.5f);
            SDL_FreeSurface(sdl);
        }
    }
    fonts.setSystemFontLanguage("en");
}

TEST_F(Widgets, AnOutlineStaysAroundItsLabel)
{
    // A label sized by its text, and one with a box: the outline must not break the words
    // onto lines of their own (a tall column of outlined letters).
    find<Slider>("Slider_Volume")->setVisible(false);
    for (const bool boxed : {false, true}) {
        Text* label = Text::create("Tap the start tile", "DejaVu Sans", 30.f);
        if (boxed) label->setTextAreaSize({400.f, 60.f});
        label->enableOutline({0, 255, 255, 255}, 2);
        label->setPosition(360.f, 640.f);
        // Drawn above the layout, so its nodes do not cover the label.
        m_scene->addChild(label, 100);
        drawFrame();
        const Rect box = label->getBoundingBox();
        int outside = 0, inside = 0;
        // Scans the full height of the stage across the label's width, since letters broken onto
        // lines of their own would run far above and below the box.
        for (float y = 0.f; y < 1280.f; y += 2.f) {
            for (float x = box.getMinX(); x < box.getMaxX(); x += 2.f) {
                const Color4B p = pixelAt(x, y);
                // Keeps only pixels near the outline's cyan: little red, much green and blue.
                if (p.r > 80 || p.g < 160 || p.b < 160) continue;
                (y > box.getMinY() - 6.f && y < box.getMaxY() + 6.f ? inside : outside) += 1;
            }
        }
        // Without this, a label that drew no outline at all would pass the check for stray pixels.
        EXPECT_GT(inside, 0) << (boxed ? "boxed" : "sized by its text");
        EXPECT_EQ(outside, 0) << (boxed ? "boxed" : "sized by its text");
        // Otherwise the first label would still be drawn during the second pass.
        label->removeFromParent();
    }
}

TEST_F(Widgets, SliderFollowsTheFingerUnlessDisabled)
{
    auto* slider = find<Slider>("Slider_Volume");
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->getPercent(), 30);
    int changes = 0;
    slider->addEventListener([&](Ref*, Slider::EventType) { ++changes; });
    // The track spans x 260..460 at y 860.
    touch(TouchPhase::Began, {360.f, 860.f});
    touch(TouchPhase::Moved, {420.f, 860.f});
    touch(TouchPhase::Ended, {420.f, 860.f});
    // The track is 200 wide, so x 420 gives (420 - 260) / 200 = 80%.
    EXPECT_EQ(slider->getPercent(), 80);
    // One change for the press, from 30 to 50, and one for the move to 80. The release at the same
    // spot adds none.
    EXPECT_EQ(changes, 2);
    slider->setTouchEnabled(false);
    // On an enabled slider this spot would mean 10%.
    touch(TouchPhase::Began, {280.f, 860.f});
    touch(TouchPhase::Ended, {280.f, 860.f});
    EXPECT_EQ(slider->getPercent(), 80);
}

TEST_F(Widgets, BarsAndNumberLabelsDrawTheirParts)
{
    auto* score = find<TextAtlas>("AtlasLabel_Score");
    ASSERT_NE(score, nullptr);
    // Four digits of 20 x 30 each; the size follows from the text.
    EXPECT_EQ(score->getContentSize(), Size(80.f, 30.f));
    EXPECT_EQ(score->getAutomationText(), "1234");
    find<Slider>("Slider_Volume")->setVisible(false);
    drawFrame();
    // "1234" spans x 320..400; the third digit, "3", is grey 75.
    EXPECT_EQ(pixelAt(365.f, 1000.f), Color4B(75, 75, 75, 255));
    // Half a bar from the left: x 260..360 of 260..460.
    EXPECT_EQ(pixelAt(300.f, 920.f), Color4B(0, 200, 0, 255));
    EXPECT_EQ(pixelAt(420.f, 920.f), Color4B(0, 0, 0, 255));
    // Filling from the right swaps the two halves: x 360..460 is now drawn and 260..360 is empty.
    find<LoadingBar>("LoadingBar_Progress")->setDirection(LoadingBar::Direction::Right);
    drawFrame();
    EXPECT_EQ(pixelAt(300.f, 920.f), Color4B(0, 0, 0, 255));
    EXPECT_EQ(pixelAt(420.f, 920.f), Color4B(0, 200, 0, 255));
}

TEST_F(Widgets, ParticlesStartStopAndRemoveThemselves)
{
    auto* particles = find<ParticleSystem>("Particle_Coin");
    ASSERT_NE(particles, nullptr);
    frames(10);
    EXPECT_EQ(particles->getParticleCount(), 0u) << "autoStart off";
    // With autoStart off nothing is emitted until this call.
    particles->resetSystem();
    frames(30);
    EXPECT_GT(particles->getParticleCount(), 5u);
    EXPECT_LE(particles->getParticleCount(), 20u);
    drawFrame();
    // Cleaned up and added again, it still runs.
    Node* parent = particles->getParent();
    // Removal from the parent may drop the last reference, so the test holds one of its own until
    // the node is added again.
    particles->retain();
    particles->removeFromParent();
    parent->addChild(particles);
    particles->release();
    particles->resetSystem();
    frames(10);
    EXPECT_GT(particles->getParticleCount(), 0u);
    // Stops new particles while the live ones play out; the node may remove itself once the last
    // of them is gone.
    particles->stopSystem();
    particles->setAutoRemoveOnFinish(true);
    // Watches the node without keeping it alive, so it turns empty when the node is destroyed. The
    // plain pointer must not be used after the frames below.
    WeakRef<ParticleSystem> weak(particles);
    frames(40);
    EXPECT_FALSE(weak) << "gone after its last particle";
}

TEST_F(Widgets, ADragInsideAScrollViewCancelsThePressedWidget)
{
    auto* item = find<ImageView>("ImgBtn_Item");
    ASSERT_NE(item, nullptr);
    std::vector<TouchEventType> events;
    int clicks = 0;
    item->addTouchEventListener([&](Ref*, TouchEventType type) { events.push_back(type); });
    item->addClickEventListener([&](Ref*) { ++clicks; });
    const Vec2 at = item->convertToWorldSpace({20.f, 20.f});
    touch(TouchPhase::Began, at);
    // Four units is short of what the scroll view takes for a drag, so the press stays with the
    // widget and ends in a click.
    touch(TouchPhase::Moved, at + Vec2(0.f, -4.f));
    touch(TouchPhase::Ended, at + Vec2(0.f, -4.f));
    EXPECT_EQ(clicks, 1) << "a small wobble is still a tap";
    events.clear();
    touch(TouchPhase::Began, at);
    touch(TouchPhase::Moved, at + Vec2(0.f, -30.f));
    touch(TouchPhase::Moved, at + Vec2(0.f, -60.f));
    touch(TouchPhase::Ended, at + Vec2(0.f, -60.f));
    // Cancelled comes once, and the later move and release no longer reach the widget, so the
    // click count below stays at 1.
    EXPECT_EQ(events, (std::vector<TouchEventType>{TouchEventType::Began, TouchEventType::Cancelled}));
    EXPECT_EQ(clicks, 1);
}

} // namespace
