// The column keys screen as a player uses it through the automation layer: a tapped column
// takes the next key, a key another column plays or one that pauses is refused with a tip and
// the column keeps waiting, reset puts back D F J K, and what is chosen is kept across a restart.
#include "tests/game/menus/MenuFixture.h"

#include "engine/input/ColumnKeys.h"
#include "engine/ui/ImageView.h"
#include "game/core/KeyBindings.h"
#include "game/localisation/KeyBindingScene.h"

#include <string>

namespace {

using engine::ColumnKeys;
using engine::KeyCode;
using melodrift::KeyBindingScene;

// Drives the key screen with scripted launches and direct onKey calls, then compares three records
// of the same keys: the cap labels, the stored preference string and the ColumnKeys table. Each
// test starts with the kToKeys walk, which ends on the key screen, and may append script lines of
// its own. ColumnKeys is a singleton that outlives the launched app, so the table is put back
// between tests and before a simulated restart. Node names count columns from 1, while
// getWaitingColumn and columnForKey count from 0.
const ColumnKeys::Keys kDefault{KeyCode::D, KeyCode::F, KeyCode::J, KeyCode::K};
constexpr const char* kToKeys = "wait-scene MainScene 2\nframes 30\ntap-node ImgBtn_Map\nwait-scene WorldScene 2\n"
                                "tap-node ImgBtn_Set\nwait-scene SettingScene 2\ntap-node ImgBtn_Keys\n"
                                "wait-scene KeyBindingScene 2\n";

class KeyBindingScreen : public tests::MenuFixture {
protected:
    void TearDown() override
    {
        // The table belongs to the process, not to the app under test, so keys bound here would
        // otherwise still be in force for the next test.
        ColumnKeys::getInstance().setKeys(kDefault);
        MenuFixture::TearDown();
    }

    // What the four caps show, left first.
    static std::string caps()
    {
        std::string shown;
        for (int column = 1; column <= 4; ++column) {
            // The space goes in only once something has been collected, so the defaults read "D F
            // J K" with no blank at either end.
            if (!shown.empty()) shown += ' ';
            // The label has the same name in each cap; the cap passed as second argument decides
            // which column is read.
            shown += textOf("Text_Key", find("ImgBtn_Column" + std::to_string(column)));
        }
        return shown;
    }

    static std::string capPicture(int column)
    {
        // The cast gives null for a missing node as well as for one of another type, so either
        // case fails the comparison instead of crashing.
        auto* cap = dynamic_cast<engine::ImageView*>(find("ImgBtn_Column" + std::to_string(column)));
        return cap ? cap->getTextureFile() : "";
    }

    std::string storedKeys() const
    {
        // The four keys are kept as one lower-case, comma-separated string in column order: caps
        // showing A S K L are stored as "a,s,k,l".
        return melodrift::LocalDataManager::getInstance().getUserStringValue(melodrift::KeyBindings::PreferenceKey, "");
    }
};

TEST_F(KeyBindingScreen, AColumnTakesTheNextKeyAndTheKeysAreKeptAcrossARestart)
{
    // Column 3 cannot have K while column 4 plays it; once column 4 has L it can.
    ASSERT_EQ(launch(std::string(kToKeys) + "expect-text Text_Key D\n"
                                            "tap-node ImgBtn_Column1\nkey a\n"
                                            "tap-node ImgBtn_Column2\nkey s\n"
                                            "tap-node ImgBtn_Column3\nkey k\n"
                                            "expect-text Text_Tip \"K already plays column 4\"\n"
                                            "tap-node ImgBtn_Column4\nkey l\n"
                                            "tap-node ImgBtn_Column3\nkey k\n"
                                            "expect-text Text_Tip \"K now plays column 3\"\n"),
              0);
    EXPECT_EQ(caps(), "A S K L");
    EXPECT_EQ(storedKeys(), "a,s,k,l");
    // Applied at once: the play field asks this table.
    EXPECT_EQ(ColumnKeys::getInstance().columnForKey(KeyCode::L), 3);
    // D played column 1 until A replaced it, so it must no longer map to any column.
    EXPECT_EQ(ColumnKeys::getInstance().columnForKey(KeyCode::D), std::nullopt);
    // Looks in the file itself, since a value held only in memory would not survive the restart
    // below.
    EXPECT_TRUE(dataFile("preferences.json").find("\"a,s,k,l\"") != std::string::npos);

    m_runner.reset();
    m_app.reset();
    // With the defaults back in the surviving table, A S K L after the second launch can only have
    // come from the stored preference.
    ColumnKeys::getInstance().setKeys(kDefault);
    ASSERT_EQ(launch(kToKeys), 0);
    EXPECT_EQ(caps(), "A S K L");
    EXPECT_EQ(ColumnKeys::getInstance().getKeys(), (ColumnKeys::Keys{KeyCode::A, KeyCode::S, KeyCode::K, KeyCode::L}));
}

TEST_F(KeyBindingScreen, TakenAndPausingKeysAreRefusedAndResetBringsBackTheDefaults)
{
    ASSERT_EQ(launch(std::string(kToKeys) + "tap-node ImgBtn_Column2\n"), 0);
    auto* screen = running<KeyBindingScene>();
    ASSERT_NE(screen, nullptr);
    // Counted from 0, so 1 is the column tapped as ImgBtn_Column2.
    EXPECT_EQ(screen->getWaitingColumn(), 1);
    EXPECT_EQ(capPicture(2), "keys_img_cap_wait.png");
    EXPECT_EQ(capPicture(1), "keys_img_cap.png");
    EXPECT_EQ(textOf("Text_Tip"), "Press a key for column 2");

    struct Case {
        KeyCode key;
        const char* tip;
    };
    // A refusal leaves column 2 waiting, which is why the second case needs no new tap.
    for (const Case& c :
         {Case{KeyCode::J, "J already plays column 3"}, Case{KeyCode::Space, "SPACE pauses the song: choose another key"}}) {
        screen->onKey(c.key);
        frames(2);
        EXPECT_EQ(textOf("Text_Tip"), c.tip);
        EXPECT_EQ(screen->getWaitingColumn(), 1) << c.tip;
    }
    // Its own key again is no change, and not refused.
    screen->onKey(KeyCode::F);
    // F is what column 2 already plays. Taking it ends the wait, and -1 means that no column is
    // waiting.
    EXPECT_EQ(screen->getWaitingColumn(), -1);
    EXPECT_EQ(caps(), "D F J K");

    // The accepted F ended the wait, so the column has to be tapped again before it can take
    // another key.
    tapNamed("ImgBtn_Column2");
    screen->onKey(KeyCode::Num1);
    EXPECT_EQ(caps(), "D 1 J K");
    EXPECT_EQ(storedKeys(), "d,1,j,k");
    tapNamed("ImgBtn_Reset");
    EXPECT_EQ(caps(), "D F J K");
    EXPECT_EQ(storedKeys(), "d,f,j,k");
    EXPECT_EQ(ColumnKeys::getInstance().getKeys(), kDefault);
}

TEST_F(KeyBindingScreen, EveryLanguageFitsItsLabels)
{
    for (const char* lang : {"en", "es", "pt", "ru", "vi", "th", "ja", "ko", "zh_TW"}) {
        m_runner.reset();
        m_app.reset();
        m_options.lang = lang;
        // A data name per language keeps the rounds apart.
        freshData(std::string("data-") + lang);
        // Column 1 is left waiting so that the screen is measured in its waiting state.
        ASSERT_EQ(launch(std::string(kToKeys) + "tap-node ImgBtn_Column1\n"), 0) << lang;
        expectLegible(scene(), lang);
    }
}

TEST_F(KeyBindingScreen, EachCapHasThePadsButtonForItsColumnBetweenItAndThePadLine)
{
    ASSERT_EQ(launch(kToKeys), 0);
    const engine::Node* line = find("Text_Pad");
    ASSERT_NE(line, nullptr);
    // Local (0, height) is the top edge of the label. World y grows upwards, so larger values are
    // higher on the screen.
    const float lineTop = line->convertToWorldSpace(engine::Vec2(0.f, line->getContentSize().height)).y;
    for (int column = 1; column <= 4; ++column) {
        SCOPED_TRACE(column);
        engine::Node* cap = find("ImgBtn_Column" + std::to_string(column));
        // The pad picture is a descendant of its cap although it is drawn below it, so the search
        // starts at the cap.
        const engine::Node* pad = find("Img_PadColumn" + std::to_string(column), cap);
        ASSERT_NE(pad, nullptr);
        EXPECT_TRUE(shown(pad));
        const engine::Size size = pad->getContentSize();
        const engine::Vec2 low = pad->convertToWorldSpace(engine::Vec2(0.f, 0.f));
        const engine::Vec2 high = pad->convertToWorldSpace(engine::Vec2(size.width, size.height));
        const engine::Vec2 capLow = cap->convertToWorldSpace(engine::Vec2(0.f, 0.f));
        const engine::Vec2 capHigh =
            cap->convertToWorldSpace(engine::Vec2(cap->getContentSize().width, cap->getContentSize().height));
        // The picture's top may overlap the cap's bottom by one unit at most; the side checks
        // below allow the same.
        EXPECT_LE(high.y, capLow.y + 1.f) << "under its cap";
        EXPECT_GE(low.y, lineTop) << "above the pad line";
        EXPECT_GE(low.x, capLow.x - 1.f);
        EXPECT_LE(high.x, capHigh.x + 1.f);
    }
}

} // namespace
