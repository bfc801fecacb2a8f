/*
 * Feeds hand-built SDL events to an InputTranslator and checks what comes out: touches, scrolls
 * and keys in the engine's input queue, and quit or background calls through callbacks. The
 * fixture's helpers build the events, a test passes them to handle(), and taken() collects the
 * queue for comparison. The director's frame size sets the scale of the expected positions.
 * Director, queue and clock are shared by the whole process, so each change to them has to be
 * undone.
 */
#include "desktop/InputTranslator.h"

#include "engine/input/InputQueue.h"
#include "engine/platform/Clock.h"
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace {

using desktop::InputTranslator;
using engine::TouchPhase;
using engine::Vec2;

class InputTranslatorTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Director::getInstance().reset();
        // 432x768 shows the design at 0.6.
        engine::Director::getInstance().setFrameSize({432, 768});
        // Events left over from an earlier test would be counted by this one's taken(), so the
        // queue is emptied before as well as after.
        engine::InputQueue::getInstance().clear();
    }
    void TearDown() override
    {
        engine::InputQueue::getInstance().clear();
        engine::Director::getInstance().reset();
    }

    std::vector<engine::InputQueue::Event> taken()
    {
        std::vector<engine::InputQueue::Event> events;
        engine::InputQueue::getInstance().takeAll(events);
        return events;
    }

    // SDL_Event is a union, so the type decides which member is filled. A motion's button mask
    // stays zero, so a drag has to be known from the press before it.
    static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0)
    {
        SDL_Event e{};
        e.type = type;
        if (type == SDL_MOUSEMOTION) {
            e.motion.which = which;
            e.motion.x = x;
            e.motion.y = y;
        } else {
            e.button.which = which;
            e.button.button = SDL_BUTTON_LEFT;
            e.button.x = x;
            e.button.y = y;
        }
        return e;
    }
    // x and y are fractions of the window from 0 to 1, not pixels, with y growing downwards as SDL
    // reports them.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y)
    {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Only the type tells a press from a release: the event's own state field stays zero for both.
    static SDL_Event key(Uint32 type, SDL_Keycode sym, bool repeat = false)
    {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = sym;
        e.key.repeat = repeat;
        return e;
    }

    // The callbacks write to quits and lifecycle, which are declared below and so initialised
    // later: they must not run while the translator is being constructed.
    InputTranslator translator{{[this] { ++quits; }, [this](bool bg) { lifecycle.push_back(bg); }, {}}};
    int quits = 0;
    std::vector<bool> lifecycle;
};

struct Expected {
    TouchPhase phase;
    int id;
    Vec2 location;
};

// The size check comes first because expected is indexed by the event's position. A failed ASSERT
// leaves only this function, not the test that called it.
void expectTouches(const std::vector<engine::InputQueue::Event>& events, const std::vector<Expected>& expected)
{
    ASSERT_EQ(events.size(), expected.size());
    for (size_t i = 0; i < events.size(); ++i) {
        const auto* touch = std::get_if<engine::TouchEvent>(&events[i]);
        ASSERT_NE(touch, nullptr) << i;
        EXPECT_EQ(touch->phase, expected[i].phase) << i;
        EXPECT_EQ(touch->id, expected[i].id) << i;
        EXPECT_NEAR(touch->designLocation.x, expected[i].location.x, 0.01) << i;
        EXPECT_NEAR(touch->designLocation.y, expected[i].location.y, 0.01) << i;
    }
}

// The design is 432 / 0.6 = 720 by 768 / 0.6 = 1280, with y turned over: window (216, 384) gives
// 360 and (768 - 384) / 0.6 = 640. A finger at (0.5, 0.25) gives 360 and 0.75 * 1280 = 960.
TEST_F(InputTranslatorTest, MouseAndFingersBecomeTouchesInDesignCoordinates)
{
    for (const SDL_Event& e : {
             mouse(SDL_MOUSEMOTION, 5, 5), // no button: ignored
             mouse(SDL_MOUSEBUTTONDOWN, 0, 768), mouse(SDL_MOUSEMOTION, 216, 384),
             mouse(SDL_MOUSEBUTTONDOWN, 216, 384, SDL_TOUCH_MOUSEID), // made from a finger: ignored
             mouse(SDL_MOUSEBUTTONUP, 432, 0), finger(SDL_FINGERDOWN, 77, 0.5f, 0.5f), finger(SDL_FINGERDOWN, 12, 0.f, 1.f),
             finger(SDL_FINGERMOTION, 99, 0.1f, 0.1f),                                   // never went down: ignored
             finger(SDL_FINGERUP, 77, 0.5f, 0.25f), finger(SDL_FINGERDOWN, 5, 1.f, 0.f), // takes the freed id 1
         }) {
        translator.handle(e);
    }
    // The mouse is touch 0 and fingers count from 1: 77 gets 1 and 12 gets 2. Ten events go in,
    // three are ignored, and seven touches come out.
    expectTouches(taken(), {
                               {TouchPhase::Began, 0, {0, 0}},
                               {TouchPhase::Moved, 0, {360, 640}},
                               {TouchPhase::Ended, 0, {720, 1280}},
                               {TouchPhase::Began, 1, {360, 640}},
                               {TouchPhase::Began, 2, {0, 0}},
                               {TouchPhase::Ended, 1, {360, 960}},
                               {TouchPhase::Began, 1, {720, 1280}},
                           });
}

TEST_F(InputTranslatorTest, WheelTurnsBecomeScrollsWhereThePointerIs)
{
    // Only preciseY carries the turn; the integer y stays zero. The pointer at (216, 192) becomes
    // 360 and (768 - 192) / 0.6 = 960.
    const auto wheel = [](float notches, Uint32 direction, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.which = which;
        e.wheel.preciseY = notches;
        e.wheel.direction = direction;
        e.wheel.mouseX = 216;
        e.wheel.mouseY = 192;
        return e;
    };
    translator.handle(wheel(-1.f, SDL_MOUSEWHEEL_NORMAL));
    translator.handle(wheel(0.5f, SDL_MOUSEWHEEL_FLIPPED));
    translator.handle(wheel(0.f, SDL_MOUSEWHEEL_NORMAL));                    // sideways only: nothing
    translator.handle(wheel(2.f, SDL_MOUSEWHEEL_NORMAL, SDL_TOUCH_MOUSEID)); // made from a finger
    const auto events = taken();
    ASSERT_EQ(events.size(), 2u);
    // A flipped direction reverses the sign, so 0.5 arrives as -0.5, with the fraction kept.
    const float expected[] = {-1.f, -0.5f};
    for (size_t i = 0; i < events.size(); ++i) {
        const auto& scroll = std::get<engine::ScrollEvent>(events[i]);
        EXPECT_FLOAT_EQ(scroll.notches, expected[i]);
        EXPECT_NEAR(scroll.designLocation.x, 360.f, 0.01f);
        EXPECT_NEAR(scroll.designLocation.y, 960.f, 0.01f);
    }
}

TEST_F(InputTranslatorTest, KeysAndTouchesAreStampedAsTheyComeAndKeysStayKeys)
{
    // A virtual monotonic clock, so the stamps are known.
    engine::Clock& clock = engine::Clock::getInstance();
    clock.useVirtual(1000.0);
    const double start = clock.monotonic();
    translator.handle(key(SDL_KEYDOWN, SDLK_k));
    translator.handle(key(SDL_KEYDOWN, SDLK_k, true)); // auto-repeat: nothing
    clock.advanceFrame(0.004);
    translator.handle(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
    clock.advanceFrame(0.003);
    translator.handle(key(SDL_KEYUP, SDLK_k));
    const auto events = taken();
    // The real clock returns before the first ASSERT: a failing one leaves the test at once, and
    // later tests would run on virtual time.
    clock.useReal();
    ASSERT_EQ(events.size(), 3u);
    // The column keys reach the game as keys; it decides what they play.
    const auto* down = std::get_if<engine::KeyEvent>(&events[0]);
    const auto* touch = std::get_if<engine::TouchEvent>(&events[1]);
    const auto* up = std::get_if<engine::KeyEvent>(&events[2]);
    ASSERT_TRUE(down && touch && up);
    EXPECT_EQ(down->code, engine::KeyCode::K);
    EXPECT_TRUE(down->pressed);
    EXPECT_FALSE(up->pressed);
    EXPECT_DOUBLE_EQ(down->timestamp, start);
    EXPECT_DOUBLE_EQ(touch->timestamp, start + 0.004);
    EXPECT_DOUBLE_EQ(up->timestamp, start + 0.007);
}

TEST_F(InputTranslatorTest, EscapeIsBackAndWindowEventsReachTheLifecycle)
{
    translator.handle(key(SDL_KEYDOWN, SDLK_ESCAPE));
    translator.handle(key(SDL_KEYDOWN, SDLK_F13));
    auto events = taken();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(std::get<engine::KeyEvent>(events[0]).code, engine::KeyCode::Back);

    // Minimised and focus lost each report true, restored and focus gained false; a move reports
    // nothing, so five events give four calls.
    for (Uint8 w : {SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED,
                    SDL_WINDOWEVENT_MOVED}) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = w;
        translator.handle(e);
    }
    EXPECT_EQ(lifecycle, (std::vector<bool>{true, false, true, false}));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    translator.handle(quit);
    EXPECT_EQ(quits, 1);
}

} // namespace
