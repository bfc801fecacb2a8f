// The column keys kept in the preferences: what is read back, what is refused, and what the
// play field shows when the player last used keys.
#include "game/core/KeyBindings.h"

#include "engine/input/ColumnKeys.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/Text.h"
#include "game/storage/LocalDataManager.h"
#include "tests/game/gameplay/PlayFixture.h"
#include "tests/support/GameSandbox.h"

#include <gtest/gtest.h>

namespace {

using engine::ColumnKeys;
using engine::KeyCode;
using melodrift::KeyBindings;

// ColumnKeys is a singleton and outlives each test, so both fixtures put this set back in
// TearDown. The loading cases also use it as the value that a refused text must leave untouched.
const ColumnKeys::Keys kDefault{KeyCode::D, KeyCode::F, KeyCode::J, KeyCode::K};

class KeyBindingsTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        ColumnKeys::getInstance().setKeys(kDefault);
        ColumnKeys::getInstance().setLastInput(ColumnKeys::Input::Touch);
    }
    tests::GameSandbox m_sandbox;
};

TEST_F(KeyBindingsTest, StoredTextIsReadOnlyAsFourDistinctKnownKeys)
{
    struct Case {
        const char* text;
        bool read;
    };
    // Each refused text breaks the format in its own way: "space" and "escape" fail even among
    // four names, three or five names fail, and so do a repeated key, the capital F, an empty
    // piece between commas and the empty string.
    for (const Case& c : {Case{"a,s,k,l", true}, Case{"left,down,up,right", true}, Case{"1,2,3,enter", true},
                          Case{"1,2,3,space", false}, Case{"escape,2,3,4", false}, Case{"a,s,k", false}, Case{"a,s,k,l,m", false},
                          Case{"a,a,k,l", false}, Case{"a,s,k,F", false}, Case{"a,s,,l", false}, Case{"", false}}) {
        SCOPED_TRACE(c.text);
        melodrift::LocalDataManager::getInstance().setUserStringValue(KeyBindings::PreferenceKey, c.text);
        // The defaults go back before every load. Otherwise keys accepted in an earlier round
        // would still be set, and a refused text could not be told from one that was read.
        ColumnKeys::getInstance().setKeys(kDefault);
        KeyBindings::load();
        const ColumnKeys::Keys keys = ColumnKeys::getInstance().getKeys();
        // An accepted text has to survive the round trip letter for letter, so toText must write
        // the same names and commas that load reads.
        if (c.read) EXPECT_EQ(KeyBindings::toText(keys), c.text);
        else EXPECT_EQ(keys, kDefault);
    }
}

TEST_F(KeyBindingsTest, SaveRefusesAKeyTakenTwiceAndKeepsWhatWasThere)
{
    ASSERT_TRUE(KeyBindings::save({KeyCode::A, KeyCode::S, KeyCode::K, KeyCode::L}));
    EXPECT_EQ(ColumnKeys::getInstance().columnForKey(KeyCode::S), 1);
    EXPECT_FALSE(KeyBindings::save({KeyCode::A, KeyCode::A, KeyCode::K, KeyCode::L}));
    EXPECT_FALSE(KeyBindings::save({KeyCode::A, KeyCode::Unknown, KeyCode::K, KeyCode::L}));
    // Neither refused save may touch the stored text. A save that wrote first and checked
    // afterwards would fail here.
    EXPECT_EQ(melodrift::LocalDataManager::getInstance().getUserStringValue(KeyBindings::PreferenceKey, ""), "a,s,k,l");
    // The live keys are overwritten so that the answers below can come only from the stored text.
    // Columns count from 0: L is the fourth key and gives 3, while D belongs to the defaults alone
    // and gives no column.
    ColumnKeys::getInstance().setKeys(kDefault);
    KeyBindings::load();
    EXPECT_EQ(ColumnKeys::getInstance().columnForKey(KeyCode::L), 3);
    EXPECT_EQ(ColumnKeys::getInstance().columnForKey(KeyCode::D), std::nullopt);
}

class ColumnKeyHintsTest : public tests::PlayFixture {
protected:
    void TearDown() override
    {
        ColumnKeys::getInstance().setKeys(kDefault);
        ColumnKeys::getInstance().setLastInput(ColumnKeys::Input::Touch);
        tests::PlayFixture::TearDown();
    }
};

TEST_F(ColumnKeyHintsTest, KeysOrPadButtonsShowFaintlyUnderTheColumnsUntilTheStartByTheLastInput)
{
    ColumnKeys::getInstance().setKeys({KeyCode::A, KeyCode::S, KeyCode::Left, KeyCode::Num9});
    for (const ColumnKeys::Input last : {ColumnKeys::Input::Touch, ColumnKeys::Input::Keyboard, ColumnKeys::Input::Pad}) {
        SCOPED_TRACE(static_cast<int>(last));
        // The last input is set before the scene is built in each round, so the hints are chosen
        // for it from the start.
        ColumnKeys::getInstance().setLastInput(last);
        makeSong({"2000,0,0,1,0,0,0"}, 4.0);
        startScene();
        const auto shown = [this](const std::string& name) { return engine::seekShownNodeByName(m_scene.get(), name); };
        auto* first = dynamic_cast<engine::Text*>(shown("Text_ColumnKey1"));
        auto* third = dynamic_cast<engine::Text*>(shown("Text_ColumnKey3"));
        EXPECT_EQ(first != nullptr, last == ColumnKeys::Input::Keyboard);
        for (int column = 1; column <= 4; ++column)
            EXPECT_EQ(shown("Img_PadColumn" + std::to_string(column)) != nullptr, last == ColumnKeys::Input::Pad) << column;
        // After touch no hints were up, so there is nothing to watch disappear.
        if (last == ColumnKeys::Input::Touch) continue;
        if (first) {
            ASSERT_NE(third, nullptr);
            EXPECT_EQ(first->getString(), "A");
            EXPECT_EQ(third->getString(), "LEFT");
            EXPECT_LT(first->getOpacity(), 128);
        }
        const melodrift::TileNode& start = *m_scene->getTileRows().front().front();
        tap(start.convertToWorldSpace(engine::Vec2(50.f, 50.f)));
        ASSERT_TRUE(runUntil([this] { return m_scene->isRunning(); }, 5));
        // Both kinds are looked for in either round: the kind that was up must be gone once the
        // song runs, and the other must not have appeared.
        EXPECT_EQ(shown("Text_ColumnKey1"), nullptr);
        EXPECT_EQ(shown("Img_PadColumn1"), nullptr);
    }
}

} // namespace
