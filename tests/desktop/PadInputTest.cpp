// A virtual pad through SDL's game controller support: opened as it is plugged in, its buttons
// and its stick become the engine's pad keys, what it holds lets go when it is plugged out, and
// the d-pad and the face buttons play the four columns.
#include "desktop/PadInput.h"

#include "engine/input/ColumnKeys.h"
#include "engine/input/InputQueue.h"

#include <gtest/gtest.h>

#include <variant>
#include <vector>

namespace {

using engine::KeyCode;

struct Seen {
    KeyCode code;
    bool pressed;
    bool operator==(const Seen&) const = default;
};

// GoogleTest finds this through the argument's type; without it a failed comparison would print
// Seen as raw bytes.
std::ostream& operator<<(std::ostream& out, const Seen& s)
{
    return out << static_cast<int>(s.code) << (s.pressed ? " down" : " up");
}

// Empties the whole queue, so a result holds just the keys queued since the last call; other kinds
// of event are dropped.
std::vector<Seen> taken()
{
    std::vector<engine::InputQueue::Event> events;
    engine::InputQueue::getInstance().takeAll(events);
    std::vector<Seen> keys;
    for (const auto& event : events)
        if (const auto* key = std::get_if<engine::KeyEvent>(&event)) keys.push_back({key->code, key->pressed});
    return keys;
}

TEST(PadInput, APluggedPadsButtonsBecomePadKeysAndWhatItHoldsLetsGoWhenItIsPluggedOut)
{
    // The queue is shared by the whole process: a key left there by another test would show up in
    // the first taken().
    engine::InputQueue::getInstance().clear();
    desktop::PadInput pads(true);
    EXPECT_EQ(pads.getConnectedCount(), 0u);
    ASSERT_TRUE(pads.pressVirtual("connect", true));
    EXPECT_EQ(pads.getConnectedCount(), 1u);

    struct Case {
        const char* name;
        KeyCode code;
    };
    // Each button is pressed and released with no poll() in between, and both keys must already be
    // queued. "back" gives the general Back code, not one of the pad's own.
    for (const Case& c : {Case{"a", KeyCode::PadA}, Case{"b", KeyCode::PadB}, Case{"x", KeyCode::PadX}, Case{"y", KeyCode::PadY},
                          Case{"up", KeyCode::PadUp}, Case{"down", KeyCode::PadDown}, Case{"left", KeyCode::PadLeft},
                          Case{"right", KeyCode::PadRight}, Case{"start", KeyCode::PadStart}, Case{"back", KeyCode::Back}}) {
        ASSERT_TRUE(pads.pressVirtual(c.name, true)) << c.name;
        ASSERT_TRUE(pads.pressVirtual(c.name, false)) << c.name;
        EXPECT_EQ(taken(), (std::vector<Seen>{{c.code, true}, {c.code, false}})) << c.name;
    }
    EXPECT_FALSE(pads.pressVirtual("select", true));

    pads.pressVirtual("left", true);
    // Drains the press of left, so that what the unplugging queues stands alone: one release for
    // the button still held.
    taken();
    ASSERT_TRUE(pads.pressVirtual("disconnect", true));
    EXPECT_EQ(pads.getConnectedCount(), 0u);
    EXPECT_EQ(taken(), (std::vector<Seen>{{KeyCode::PadLeft, false}}));
    EXPECT_FALSE(pads.pressVirtual("disconnect", true));

    // Plugged in again by the next press.
    ASSERT_TRUE(pads.pressVirtual("a", true));
    EXPECT_EQ(pads.getConnectedCount(), 1u);
    EXPECT_EQ(taken(), (std::vector<Seen>{{KeyCode::PadA, true}}));
}

TEST(PadInput, TheStickPressesPastHalfWayAndLetsGoUnderAQuarter)
{
    engine::InputQueue::getInstance().clear();
    desktop::PadInput pads(true);
    ASSERT_TRUE(pads.pressVirtual("connect", true));
    // Looks up the joystick that is already open by its instance id; nothing is opened here, so
    // there is nothing to close.
    SDL_Joystick* stick = SDL_JoystickFromInstanceID(pads.getVirtualId());
    ASSERT_NE(stick, nullptr);
    struct Case {
        SDL_GameControllerAxis axis;
        int value;
        std::vector<Seen> seen;
    };
    // The rows run in order on one pad, so each starts from the state the row before it left.
    // Between the two thresholds that state is kept: kStickRelease itself still holds PadRight,
    // and one less lets it go. The jump from -20000 to 20000 releases up before it presses down,
    // within one poll. The right stick gives no key.
    const Case cases[] = {
        {SDL_CONTROLLER_AXIS_LEFTX, desktop::PadInput::kStickPress - 1, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, desktop::PadInput::kStickPress, {{KeyCode::PadRight, true}}},
        {SDL_CONTROLLER_AXIS_LEFTX, desktop::PadInput::kStickRelease, {}},
        {SDL_CONTROLLER_AXIS_LEFTX, desktop::PadInput::kStickRelease - 1, {{KeyCode::PadRight, false}}},
        {SDL_CONTROLLER_AXIS_LEFTX, -desktop::PadInput::kStickPress, {{KeyCode::PadLeft, true}}},
        {SDL_CONTROLLER_AXIS_LEFTX, 0, {{KeyCode::PadLeft, false}}},
        // The stick's y grows downwards.
        {SDL_CONTROLLER_AXIS_LEFTY, -20000, {{KeyCode::PadUp, true}}},
        {SDL_CONTROLLER_AXIS_LEFTY, 20000, {{KeyCode::PadUp, false}, {KeyCode::PadDown, true}}},
        {SDL_CONTROLLER_AXIS_RIGHTX, 30000, {}},
    };
    for (const Case& c : cases) {
        SDL_JoystickSetVirtualAxis(stick, c.axis, static_cast<Sint16>(c.value));
        // Setting the axis only changes the virtual stick; poll() is what turns its new position
        // into keys.
        pads.poll();
        EXPECT_EQ(taken(), c.seen) << c.axis << " at " << c.value;
    }
}

TEST(PadInput, TheDpadAndTheFaceButtonsPlayTheColumnsFromTheLeft)
{
    const engine::ColumnKeys& columns = engine::ColumnKeys::getInstance();
    const KeyCode dpad[] = {KeyCode::PadLeft, KeyCode::PadDown, KeyCode::PadUp, KeyCode::PadRight};
    const KeyCode face[] = {KeyCode::PadX, KeyCode::PadA, KeyCode::PadY, KeyCode::PadB};
    // Both arrays are indexed by column, so each needs kColumns entries: PadLeft and PadX play
    // column 0, PadRight and PadB column 3.
    for (int column = 0; column < engine::ColumnKeys::kColumns; ++column) {
        EXPECT_EQ(columns.columnForKey(dpad[column]), column);
        EXPECT_EQ(columns.columnForKey(face[column]), column);
    }
    EXPECT_EQ(columns.columnForKey(KeyCode::PadStart), std::nullopt);
}

} // namespace
