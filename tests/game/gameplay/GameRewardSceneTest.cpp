// The result screen on the real catalogue and database: what it keeps and pays, the count-up,
// the six songs it offers, the star unlock, the one-time rewards, and where each button leads.
#include "game/gameplay/GameRewardScene.h"

#include "engine/platform/FileUtils.h"
#include "engine/ui/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/core/GameManager.h"
#include "game/localisation/RateLayer.h"
#include "game/menus/StarUnlockLayer.h"
#include "tests/game/gameplay/ResultFixture.h"
#include "tests/support/SqliteShell.h"

#include <algorithm>
#include <set>

namespace {

using namespace engine;
using melodrift::GameRewardScene;
using melodrift::LocalDataManager;
using melodrift::SongData;
using melodrift::SongDataManager;

constexpr int SecondSongId = 50; // catalogue position 1, bundled

// Shows one result screen at a time. setRun lays down the song, score, stars and coins of a
// finished run, arrive() opens the screen, which stores and pays the run straight away, and
// settle() waits for the buttons. Checks on stored data can follow arrive(); taps on buttons need
// settle() first.
class GameRewardSceneTest : public tests::ResultFixture {
protected:
    // Replaces the screen of an earlier call, so nodes found before must be looked up again. The
    // delay is the time until the stars, which the coin shower is measured from.
    GameRewardScene* arrive(float starDelay = 0.5f) { return m_scene = stage(GameRewardScene::createScene(starDelay)); }
    // Until the count-up is over and the buttons have popped in.
    void settle() { advance(2.f); }
    Node* find(const std::string& name) { return findIn(m_scene, name); }
    // Looks at direct children only and gives the first of the wanted type, or null. Popups such
    // as the rating request are expected there.
    template <typename T> T* childOf() const
    {
        for (Node* child : m_scene->getChildren())
            if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }
    // The tip frame may not exist before the first message, so null counts as not shown.
    bool tipShown()
    {
        Node* tip = m_scene->getTipFrame();
        return tip && tip->isVisible();
    }

    GameRewardScene* m_scene = nullptr;
};

// Score and stars are compared separately. In the third case a stored 500 with 1 star meets a run
// of 200 with 3 stars, and the record becomes 500 with 3, a pair that no single run reached.
TEST_F(GameRewardSceneTest, BestScoreAndStarsNeverDecrease)
{
    struct Case {
        int storedScore, storedStars, runScore, runStars, bestScore, bestStars;
    };
    const Case cases[] = {
        {100, 1, 350, 3, 350, 3}, // a new best
        {500, 2, 120, 1, 500, 2}, // a worse run keeps the best
        {500, 1, 200, 3, 500, 3}, // each kept on its own
    };
    for (const Case& c : cases) {
        SongData song = SongDataManager::getInstance().getSongDataById(SecondSongId);
        song.BestScore = c.storedScore;
        song.BestStarNum = c.storedStars;
        // The stored record is overwritten before each case, so the result of one case does not
        // leak into the next.
        SongDataManager::getInstance().saveSongRecord(song);
        setRun(song.SongIdx, c.runScore, c.runStars, 5);
        arrive();
        // Read back from the database, then compared with the song list in memory below, because
        // the two are separate copies that must agree.
        const SongData saved = LocalDataManager::getInstance().loadSongRecordById(SecondSongId);
        EXPECT_EQ(saved.BestScore, c.bestScore) << c.runScore;
        EXPECT_EQ(saved.BestStarNum, c.bestStars) << c.runScore;
        EXPECT_EQ(SongDataManager::getInstance().getSongDataById(SecondSongId).BestScore, c.bestScore);
        auto* best = dynamic_cast<Text*>(find("Text_BestScore"));
        ASSERT_NE(best, nullptr);
        EXPECT_EQ(best->getString(), "Best: " + std::to_string(c.bestScore));
    }
}

// A run that earned 0 coins is still paid max(0, 1) = 1, and one that earned 12 is paid 12. The
// balance is read anew in each round since the round before has raised it.
TEST_F(GameRewardSceneTest, RunCoinsArePaidOnceAndAtLeastOne)
{
    for (int coins : {0, 12}) {
        const int before = storedUser().Coin;
        setRun(3, 90, 1, coins);
        arrive();
        // Waiting out the count-up before reading the balance would bring to light a second
        // payment made along the way.
        settle();
        const int paid = std::max(coins, 1);
        EXPECT_EQ(storedUser().Coin, before + paid) << coins;
        EXPECT_EQ(dynamic_cast<Text*>(find("Text_Coin"))->getString(), std::to_string(paid));
    }
}

// Back from watching the run again: nothing is paid or stored a second time and the coin row
// is gone; "Watch again" is offered only while the run's replay file is there.
TEST_F(GameRewardSceneTest, AWatchedVisitPaysNothingAndWatchAgainNeedsTheRunsFile)
{
    melodrift::GameManager& game = melodrift::GameManager::getInstance();
    const std::string file = engine::FileUtils::getInstance().getWritablePath() + "Replays/run-000001.mdr";
    // Neither an empty path nor a path with no file behind it may show the button. The file is
    // written after this loop, so the order of the two parts matters.
    for (const std::string& path : {std::string(), file}) {
        game.setRunReplayPath(path);
        setRun(3, 90, 1, 12);
        arrive();
        settle();
        EXPECT_FALSE(find("ImgBtn_WatchAgain")->isVisible()) << path;
    }
    engine::FileUtils::getInstance().createDirectory(engine::FileUtils::getInstance().getWritablePath() + "Replays/");
    // Any text will do: the button goes by the file being there.
    engine::FileUtils::getInstance().writeStringToFile("kept", file);
    const int before = storedUser().Coin;
    const SongData song = SongDataManager::getInstance().getSongDataByIndex(2);
    // Five hundred above the stored best, so that a record saved by mistake would be noticed
    // below.
    setRun(3, song.BestScore + 500, 3, 12);
    // The second argument marks the visit as a return from watching the replay.
    m_scene = stage(GameRewardScene::createScene(0.5f, true));
    settle();
    EXPECT_EQ(storedUser().Coin, before);
    EXPECT_EQ(LocalDataManager::getInstance().loadSongRecordById(song.SongId).BestScore, song.BestScore);
    EXPECT_FALSE(find("Node_CoinRow")->isVisible());
    EXPECT_TRUE(find("ImgBtn_WatchAgain")->isVisible());
    // GameManager outlives the test, so the path is cleared for the tests that come after.
    game.setRunReplayPath({});
}

// Song 1 is used because finishing it touches three things at once: the song record, the coins and
// the tile colour reward. They are stored as one unit, and each is checked both in the database
// and in memory, since a value kept in memory alone would be announced and then lost.
TEST_F(GameRewardSceneTest, RunRecordCoinsAndRewardLandTogetherAndARefusedSaveIsRetried)
{
    LocalDataManager& store = LocalDataManager::getInstance();
    const int firstSongId = SongDataManager::getInstance().getSongDataByIndex(0).SongId;
    // The coins' write fails after the record was written: neither the record nor the tile
    // reward may stay, or replaying the run would never pay it.
    tests::sqliteShell(store.getDatabasePath(),
                       "create trigger refuse before update on UserRecord begin select raise(abort, 'disk full'); end;");
    // A run worth 300 points and 5 coins, with every update of UserRecord refused by the trigger.
    setRun(1, 300, 2, 5);
    arrive();
    EXPECT_EQ(store.loadSongRecordById(firstSongId).BestScore, 0);
    EXPECT_EQ(SongDataManager::getInstance().getSongDataById(firstSongId).BestScore, 0);
    EXPECT_EQ(store.loadElementRecord(2, melodrift::ElementTypeColor, 0).IsUnlock, 0);
    EXPECT_EQ(store.getElementData(2, melodrift::ElementTypeColor, 0).IsUnlock, 0);
    EXPECT_EQ(storedUser().Coin, StartCoins);
    EXPECT_EQ(store.getCurUserData().Coin, StartCoins);
    // The player is told, and nothing unsaved is announced.
    EXPECT_TRUE(store.hasUnsavedWrites());
    EXPECT_TRUE(tipShown());
    settle();
    // Looked at after settle(), when the reward would have been shown if it had been granted.
    EXPECT_FALSE(find("Node_Reward")->isVisible());

    // The disk takes writes again: the next try stores the whole run, once.
    tests::sqliteShell(store.getDatabasePath(), "drop trigger refuse;");
    // Three retry intervals leave room for more than one try. The balance then has to be
    // StartCoins + 5, not + 10, which shows that a later try does not pay again.
    advance(LocalDataManager::kRetryInterval * 3);
    EXPECT_FALSE(store.hasUnsavedWrites());
    EXPECT_EQ(store.loadSongRecordById(firstSongId).BestScore, 300);
    EXPECT_EQ(store.loadElementRecord(2, melodrift::ElementTypeColor, 0).IsUnlock, 1);
    EXPECT_EQ(storedUser().Coin, StartCoins + 5);
    EXPECT_EQ(store.getCurUserData().Coin, StartCoins + 5);
}

// The run's 10 coins are paid on arrival and the watched video adds 20, so the total is 30
// although the button is called double.
TEST_F(GameRewardSceneTest, WatchedVideoPaysThreeTimesTheRunCoins)
{
    setRun(3, 90, 1, 10);
    arrive();
    settle();
    EXPECT_EQ(storedUser().Coin, StartCoins + 10);
    // Calls the handler for a finished video directly, so no ad bridge is needed.
    m_scene->onDoubleCoinAdViewed();
    // Long enough for the coins to fly and the number to count up. Afterwards the coin node must
    // be back at its origin and the button gone, so that the bonus cannot be asked for twice.
    advance(4.f);
    EXPECT_EQ(storedUser().Coin, StartCoins + 30);
    EXPECT_EQ(dynamic_cast<Text*>(find("Text_Coin"))->getString(), "30");
    EXPECT_FALSE(find("ImgBtn_AdDouble")->isVisible());
    EXPECT_EQ(find("Node_Coin")->getPosition(), Vec2());
}

// With no video on offer the tap must lead to a message and nothing else. The three seconds of
// waiting would reveal a payment that comes late.
TEST_F(GameRewardSceneTest, DoubleCoinsWithoutVideoOnlyTellsSo)
{
    setRun(3, 90, 1, 10);
    arrive();
    settle();
    tapNode(find("ImgBtn_AdDouble"));
    EXPECT_TRUE(tipShown());
    advance(3.f);
    EXPECT_EQ(storedUser().Coin, StartCoins + 10);
    EXPECT_EQ(dynamic_cast<Text*>(find("Text_Coin"))->getString(), "10");
}

// The step goes from 1 to 2 with the first result and stays at 2 with the next one. The first
// result also raises the sign-in check flag.
TEST_F(GameRewardSceneTest, NoviceStepAdvancesOnceAfterTheFirstSong)
{
    LocalDataManager& store = LocalDataManager::getInstance();
    store.setUserIntValue("novice_step", 1);
    setRun(1, 200, 2, 5);
    arrive();
    EXPECT_EQ(store.getUserIntValue("novice_step", 0), 2);
    EXPECT_TRUE(melodrift::GDataManager::getInstance().getCheckSign());
    setRun(3, 200, 2, 5);
    arrive();
    EXPECT_EQ(store.getUserIntValue("novice_step", 0), 2);
}

// With a score of 40 the label reads 15, 30 and then 40: the last step is cut short instead of
// running on to 45.
TEST_F(GameRewardSceneTest, ScoreCountsUpFifteenAFrameThenTheButtonsPopIn)
{
    setRun(3, 40, 1, 5);
    arrive(); // the first frame counted already
    auto* score = dynamic_cast<TextAtlas*>(find("AtlasLabel_Score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "15");
    frames(1);
    EXPECT_EQ(score->getString(), "30");
    frames(1);
    EXPECT_EQ(score->getString(), "40");
    auto* home = dynamic_cast<ImageView*>(find("ImgBtn_Home"));
    // Until the count-up is over the button is shrunk to nothing and also deaf to touches, as a
    // scale of 0 alone need not stop a tap.
    EXPECT_FLOAT_EQ(home->getScale(), 0.f);
    EXPECT_FALSE(home->isTouchEnabled());
    settle();
    EXPECT_FLOAT_EQ(home->getScale(), 1.f);
    EXPECT_TRUE(home->isTouchEnabled());
}

// The list has six rows: locked songs come first, then unlocked ones fill the rest, and songs
// opened by stars (UnlockType 4) are left out while locked. In the third case songs 1 to 5 are
// locked, of which 1 and 2 are star songs, so 3, 4 and 5 lead and three unlocked songs follow.
TEST_F(GameRewardSceneTest, RecommendsLockedSongsFirstNeverStarSongsAndFillsWithUnlocked)
{
    struct Case {
        const char* what;
        std::function<void(SongData&)> edit;
        // How many rows at the top of the list must be locked; the rows after them must be
        // unlocked.
        int expectLocked;
    };
    const Case cases[] = {
        {"the catalogue as shipped", [](SongData&) {}, 6},
        {"no locked songs", [](SongData& s) { s.IsUnlock = true; }, 0},
        {"five locked, two by stars",
         [](SongData& s) {
             s.IsUnlock = s.SongIdx > 5;
             if (s.SongIdx <= 2) s.UnlockType = 4;
             else if (s.SongIdx <= 5) s.UnlockType = 2;
         },
         3},
    };
    for (const Case& c : cases) {
        // Loads the catalogue afresh, as the edits of the case before would otherwise still apply.
        SongDataManager::getInstance().loadAllSongs();
        editSongs(c.edit);
        setRun(3, 90, 1, 5);
        arrive();
        const std::vector<SongData>& list = m_scene->getRecommendSongs();
        ASSERT_EQ(list.size(), 6u) << c.what;
        // Six different ids prove that no song is offered twice.
        std::set<int> ids;
        for (size_t i = 0; i < list.size(); ++i) {
            ids.insert(list[i].SongId);
            // Checks the order and the count in one go: a row is locked exactly when its index is
            // below the expected number.
            EXPECT_EQ(!list[i].IsUnlock, static_cast<int>(i) < c.expectLocked) << c.what << " row " << i;
            if (!list[i].IsUnlock) {
                EXPECT_NE(list[i].UnlockType, 4) << c.what;
            }
        }
        EXPECT_EQ(ids.size(), 6u) << c.what;
        // The rows show the list: a locked row offers the video, an unlocked one the play button.
        TableViewCell* first = m_scene->getSongTable()->cellAtIndex(0);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(findIn(first, "Img_Ad")->isVisible(), !list[0].IsUnlock) << c.what;
        EXPECT_EQ(findIn(first, "Img_Play")->isVisible(), list[0].IsUnlock) << c.what;
        EXPECT_EQ(dynamic_cast<Text*>(findIn(first, "Text_SongName"))->getString(), list[0].SongName);
    }
}

// Songs 1-3 played with 3 stars each: 9 stars reach the first star song (7) but not the next (12).
void playThreeSongs()
{
    SongDataManager& songs = SongDataManager::getInstance();
    // The loop variable is a copy, so a change reaches the song list only through updateSongList
    // below.
    for (SongData s : songs.getAllSongList()) {
        if (s.SongIdx <= 3) {
            s.BestScore = 500;
            s.BestStarNum = 3;
        }
        songs.updateSongList(s);
    }
}
// Two conditions have to hold together: at least three songs played, and enough stars for the
// price. The first half of the test has the stars but just two played songs, the second half has
// both.
TEST_F(GameRewardSceneTest, StarsUnlockSongsOnceThreeSongsHaveBeenPlayed)
{
    // Two played songs with enough stars unlock nothing.
    editSongs([](SongData& s) {
        if (s.SongIdx <= 2) {
            s.BestScore = 500;
            s.BestStarNum = 3;
        }
        // Song 3 is the one run below, so its best score is cleared to make it count as not yet
        // played.
        if (s.SongIdx == 3) s.BestScore = 0;
    });
    setRun(3, 0, 0, 5); // a failed run does not count as played
    arrive();
    settle();
    EXPECT_TRUE(m_scene->getStarUnlockSongs().empty());
    EXPECT_EQ(childOf<melodrift::StarUnlockLayer>(), nullptr);

    playThreeSongs();
    // Song 3 already holds 500 points and 3 stars, so this run leaves the total at 9 stars.
    setRun(3, 400, 3, 5);
    arrive();
    // Nine stars cover the price of 7 and fall short of 12, hence exactly one song.
    ASSERT_EQ(m_scene->getStarUnlockSongs().size(), 1u);
    const int unlockedId = m_scene->getStarUnlockSongs()[0].SongId;
    const SongData unlocked = SongDataManager::getInstance().getSongDataById(unlockedId);
    EXPECT_EQ(unlocked.UnlockType, 4);
    EXPECT_LE(unlocked.UnlockValue, 9);
    EXPECT_TRUE(unlocked.IsUnlock);
    // The unlock has to be in the database too, or the song would be locked again after the next
    // start.
    EXPECT_TRUE(LocalDataManager::getInstance().loadSongRecordById(unlockedId).IsUnlock);
    EXPECT_EQ(childOf<melodrift::StarUnlockLayer>(), nullptr) << "only once the buttons are in";
    settle();
    EXPECT_NE(childOf<melodrift::StarUnlockLayer>(), nullptr);
    EXPECT_EQ(childOf<melodrift::RateLayer>(), nullptr) << "no rating request over new songs";
}

// The totals tried are 6, 7 and 8 against a price of 7: nothing opens at 6, the song opens at
// exactly 7 and also at 8.
TEST_F(GameRewardSceneTest, StarsAddingUpToASongsPriceUnlockItAndOneShortDoesNot)
{
    // Song 5 opens at 7 stars; every other star song is put out of reach. Three played songs
    // hold 3 + 3 + last stars.
    for (const int last : {0, 1, 2}) {
        SCOPED_TRACE(6 + last);
        int price = 0;
        editSongs([&price, last](SongData& s) {
            if (s.UnlockType == 4 && s.SongIdx != 5) s.UnlockValue = 1000;
            if (s.SongIdx == 5) {
                price = s.UnlockValue;
                // Locked again in each round, because the round before may have opened it.
                s.IsUnlock = false;
            }
            if (s.SongIdx <= 3) {
                s.BestScore = 500;
                s.BestStarNum = s.SongIdx == 3 ? last : 3;
            }
        });
        // The price comes from the catalogue. If it changed, the three totals would no longer lie
        // around it and the test would prove little.
        ASSERT_EQ(price, 7);
        // Song 1 already has 3 stars here, so the run adds nothing to the total.
        setRun(1, 400, 3, 5);
        arrive();
        const bool unlocks = 6 + last >= price;
        EXPECT_EQ(m_scene->getStarUnlockSongs().size(), unlocks ? 1u : 0u);
        // The index counts from 0, so 4 is song 5.
        EXPECT_EQ(SongDataManager::getInstance().getSongDataByIndex(4).IsUnlock, unlocks);
        engine::Director::getInstance().reset();
    }
}

// The request needs two or more played songs, at least one star in this run, and no earlier
// rating. Each refusing case fails on one of these alone; the last one has 3 songs and 3 stars, so
// the rated flag is its sole obstacle.
TEST_F(GameRewardSceneTest, RatingIsAskedAfterTwoStarredSongsUntilRated)
{
    struct Case {
        const char* what;
        int playCount, stars;
        bool rated, offered;
    };
    const Case cases[] = {
        {"two songs, a star", 2, 1, false, true},
        {"a 0-star run", 2, 0, false, false},
        {"one song since launch", 1, 2, false, false},
        {"already rated", 3, 3, true, false},
    };
    for (const Case& c : cases) {
        LocalDataManager& store = LocalDataManager::getInstance();
        store.setUserBoolValue("rate_flag", c.rated);
        // A copy of the user data, which has to be handed back with setCurUserData to count.
        melodrift::UserData user = store.getCurUserData();
        user.PlayCount = c.playCount;
        store.setCurUserData(user);
        setRun(4, 300, c.stars, 5);
        arrive();
        settle();
        EXPECT_EQ(childOf<melodrift::RateLayer>() != nullptr, c.offered) << c.what;
    }
}

// The reward is tile colour 2. It is unlocked as soon as the screen stores the run, before the
// player touches anything, so closing the popup does not lose it; it just leaves colour 1
// selected.
TEST_F(GameRewardSceneTest, FirstSongGivesItsTileColourOnce)
{
    LocalDataManager& store = LocalDataManager::getInstance();
    setRun(1, 300, 2, 5);
    arrive();
    settle();
    Node* reward = find("Node_Reward");
    EXPECT_TRUE(reward->isVisible());
    EXPECT_TRUE(find("Img_RMaskBg")->isVisible());
    const melodrift::ElementData colour = store.loadElementRecord(2, melodrift::ElementTypeColor, 0);
    EXPECT_EQ(colour.IsUnlock, 1);
    EXPECT_EQ(colour.IsInUse, 1);
    // Gives the popup a second to bring in its caption and its close button.
    advance(1.f);
    // The prize says what it is.
    const Node* caption = findIn(reward, "Text_Element");
    ASSERT_TRUE(caption && caption->isVisible());
    EXPECT_EQ(caption->getAutomationText(), melodrift::JsonManager::getInstance().getMultyLanString("reward_new_color"));
    ImageView* close = dynamic_cast<ImageView*>(findIn(reward, "ImgBtn_Close"));
    ASSERT_TRUE(close && close->isVisible());
    // Wholly on screen: its top edge 35 points below the window's.
    const float top = close->convertToWorldSpace(Vec2(0.f, close->getContentSize().height)).y;
    EXPECT_NEAR(top, Director::getInstance().getWinSize().height - 35.f, 0.5f);
    tapNode(close);
    EXPECT_FALSE(reward->isVisible());
    EXPECT_EQ(store.getCurUserData().BlockColorId, 1) << "closing keeps the old colour";

    // Already given: the second visit offers nothing.
    setRun(1, 300, 2, 5);
    arrive();
    settle();
    EXPECT_FALSE(find("Node_Reward")->isVisible());
}

// Claiming does two things at once: it selects the new head, number 4, and goes straight on to the
// song after the one just played, from 2 to 3.
TEST_F(GameRewardSceneTest, ClaimingTheSecondSongsRewardSelectsItAndStartsTheThirdSong)
{
    setRun(2, 300, 2, 5);
    arrive();
    settle();
    advance(1.f);
    EXPECT_EQ(findIn(find("Node_Reward"), "Text_Element")->getAutomationText(),
              melodrift::JsonManager::getInstance().getMultyLanString("reward_new_head"));
    tapNode(findIn(find("Node_Reward"), "ImgBtn_Claim"));
    frames(1);
    EXPECT_EQ(storedUser().BlockHeadId, 4);
    EXPECT_EQ(LocalDataManager::getInstance().loadElementRecord(4, melodrift::ElementTypeHead, 0).IsUnlock, 1);
    EXPECT_EQ(runningScene(), "GameScene");
    EXPECT_EQ(SongDataManager::getInstance().getCurSongIdx(), 3);
}

// Home and Replay keep the current song, Next moves it on. Next is tried from song 2 because song
// 3 is ready to play, whereas song 4 would lead to the download screen.
TEST_F(GameRewardSceneTest, ButtonsLeadHomeReplayOrToTheNextSong)
{
    struct Case {
        const char* button;
        int songIdx;
        const char* scene;
        int curSongIdxAfter;
    };
    // Song numbers count from 1, so the size of the list is also the number of the last song.
    const int last = static_cast<int>(SongDataManager::getInstance().getAllSongList().size());
    editSongs([](SongData& s) { s.IsUnlock = true; });
    // The second song's one-time reward would cover the buttons.
    LocalDataManager& store = LocalDataManager::getInstance();
    melodrift::ElementData head = store.getElementData(4, melodrift::ElementTypeHead, 0);
    head.IsUnlock = 1;
    store.updateElementData(head);
    const Case cases[] = {
        {"ImgBtn_Home", 3, "MainScene", 3},
        {"ImgBtn_Replay", 3, "GameScene", 3},
        {"ImgBtn_Next", 2, "GameScene", 3},
        {"ImgBtn_Next", last, "GameScene", 1}, // after the last song comes the first
    };
    for (const Case& c : cases) {
        setRun(c.songIdx, 300, 1, 5);
        arrive();
        // The first tap comes while the buttons are still popping in and must not change the
        // scene; the same tap works after settle().
        tapNode(find(c.button));
        EXPECT_EQ(runningScene(), "GameRewardScene") << c.button << ": ignored before the buttons are in";
        settle();
        tapNode(find(c.button));
        frames(2);
        EXPECT_EQ(runningScene(), c.scene) << c.button << " after song " << c.songIdx;
        EXPECT_EQ(SongDataManager::getInstance().getCurSongIdx(), c.curSongIdxAfter) << c.button;
    }
}

// Next has two ways of not starting a song: a locked one keeps the player on this screen with a
// message, and an unlocked one without local files opens the download screen. Song 4 serves for
// both, first as shipped and then unlocked by the edit.
TEST_F(GameRewardSceneTest, NextSongThatIsLockedStaysHereAndOneNotDownloadedIsFetched)
{
    // Song 4 is locked; with no video the player is told so.
    setRun(3, 300, 1, 5);
    arrive();
    settle();
    tapNode(find("ImgBtn_Next"));
    frames(2);
    EXPECT_EQ(runningScene(), "GameRewardScene");
    EXPECT_TRUE(tipShown());

    // Unlocked but its files are on the server only: the download screen fetches them.
    editSongs([](SongData& s) { s.IsUnlock = true; });
    setRun(3, 300, 1, 5);
    arrive();
    settle();
    tapNode(find("ImgBtn_Next"));
    frames(2);
    EXPECT_EQ(runningScene(), "DownloadScene");
}

// With a star delay of 0.5 s the shower is due at 0.5 + 0.6 = 1.1 s. It is looked at after 1.0 s,
// when it must be still, and after 1.2 s, when it must run for three stars.
TEST_F(GameRewardSceneTest, ThreeStarsRainCoinsAndLightTheWayOnUnlessTheLastSong)
{
    struct Case {
        int stars, songIdx;
        bool shower, nextLight;
    };
    const int last = static_cast<int>(SongDataManager::getInstance().getAllSongList().size());
    // The middle case finishes the song before the last one: its three stars bring the shower but
    // not the light.
    for (const Case c : {Case{3, 3, true, true}, Case{3, last - 1, true, false}, Case{2, 3, false, false}}) {
        setRun(c.songIdx, 30, c.stars, 5);
        arrive(0.5f);
        auto* shower = dynamic_cast<engine::ParticleSystem*>(find("Particle_Coin"));
        ASSERT_NE(shower, nullptr);
        advance(0.5f + 0.5f);
        EXPECT_FALSE(shower->isActive()) << c.stars << " stars: not before 0.6 s after the stars";
        advance(0.2f);
        EXPECT_EQ(shower->isActive(), c.shower) << c.stars << " stars";
        advance(1.f);
        // The light counts as on when its node has a running action, so one more second is allowed
        // for it to start.
        EXPECT_EQ(find("Node_EffectStar")->getNumberOfRunningActions() > 0, c.nextLight) << "after song " << c.songIdx;
    }
}

} // namespace
