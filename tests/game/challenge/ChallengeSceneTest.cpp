// The challenge calendar on a fixed day: the songs a month gets and keeps, which days can be
// played, switching months, the medal bar and its boxes, the medal that flies onto a day won
// with three stars, and what playing a day sets up. The database is read back throughout.
#include "game/challenge/ChallengeScene.h"

#include "engine/ui/LoadingBar.h"
#include "engine/ui/Text.h"
#include "game/core/GameManager.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "tests/game/challenge/ChallengeFixture.h"
#include "tests/support/SqliteShell.h"

#include <set>

namespace {

using namespace engine;
using melodrift::BoxEarnType;
using melodrift::ChallengeData;
using melodrift::ChallengeScene;
using melodrift::GDataManager;
using melodrift::LocalDataManager;
using melodrift::SongData;
using melodrift::SongDataManager;
namespace cal = melodrift::challenge;

// Drives the calendar scene by taps and reads back both the screen and the database. arrive opens
// a new scene each time, so arriving twice shows what survives in storage. A test that needs a
// day's row either stores it first or arrives once to have the month generated, edits the row and
// arrives again. The cell helpers take a first weekday, because a day's cell shifts with the
// month.
class ChallengeSceneTest : public tests::ChallengeFixture {
protected:
    // fromPlay 1 is the way back from a played day, where the scene looks at the session's current
    // day; 0 is opening it from the menus.
    ChallengeScene* arrive(int fromPlay = 0) { return m_scene = stage(ChallengeScene::createScene(fromPlay)); }
    Node* find(const std::string& name) { return findIn(m_scene, name); }
    // Day 17 of March, whose first weekday is 1, is in cell 18; the same day of January, which
    // starts on 5, would be in cell 22.
    Node* dayBg(int day, int firstWeekday = MarchFirstWeekday) { return find("Img_DateBg" + std::to_string(day + firstWeekday)); }
    // The number is the first child picture of the cell's holder. An empty result means no number
    // is shown, as on a medal day.
    std::string dayNumber(int day, int firstWeekday = MarchFirstWeekday)
    {
        Node* holder = find("Node_Date" + std::to_string(day + firstWeekday));
        return holder && !holder->getChildren().empty() ? frameOf(holder->getChildren().front()) : "";
    }
    std::string text(const std::string& name) { return dynamic_cast<Text*>(find(name))->getString(); }
    static void setMedals(int count) { LocalDataManager::getInstance().setUserIntValue("202703", count); }
    // Each part of the text is a box number followed by its state, so 11&20&30 is box 1 opened and
    // the other two closed.
    static std::string boxStates() { return LocalDataManager::getInstance().getUserStringValue("202703_progress", ""); }

    ChallengeScene* m_scene = nullptr;
};

TEST_F(ChallengeSceneTest, ANewMonthGivesEveryDayALockedSongAndKeepsThem)
{
    // The table is empty, so this first arrival has to generate and store the month.
    arrive();
    const std::vector<ChallengeData> month = storedMonth();
    ASSERT_EQ(month.size(), 31u);
    std::set<int> ids;
    for (const ChallengeData& day : month) {
        ids.insert(day.SongId);
        EXPECT_FALSE(SongDataManager::getInstance().getSongDataById(day.SongId).IsUnlock) << day.Day;
    }
    EXPECT_EQ(ids.size(), 31u);
    const SongData today = SongDataManager::getInstance().getSongDataById(storedDay(Day).SongId);
    EXPECT_EQ(text("Text_SongName"), today.SongName);

    // Back later: the same songs, read from the database.
    arrive();
    ASSERT_EQ(m_scene->getDaysByDate().size(), 31u);
    for (const ChallengeData& day : month) EXPECT_EQ(m_scene->getDaysByDate().at(day.Day).SongId, day.SongId);
    EXPECT_EQ(storedMonth().size(), 31u);
}

TEST_F(ChallengeSceneTest, ALongMonthWithTwentyLockedSongsTakesElevenUnlockedOnes)
{
    int locked = 0;
    // The counter goes up once per song: 0 to 19 fail the comparison and are locked, the rest are
    // unlocked. March needs 31 songs, so 31 - 20 = 11 must be unlocked ones.
    editSongs([&](SongData& song) { song.IsUnlock = locked++ >= 20; });
    arrive();
    const std::vector<ChallengeData> month = storedMonth();
    ASSERT_EQ(month.size(), 31u);
    std::set<int> ids;
    int unlockedDays = 0;
    for (const ChallengeData& day : month) {
        ids.insert(day.SongId);
        if (SongDataManager::getInstance().getSongDataById(day.SongId).IsUnlock) ++unlockedDays;
    }
    EXPECT_EQ(ids.size(), 31u);
    EXPECT_EQ(unlockedDays, 11);
}

TEST_F(ChallengeSceneTest, DaysUpToTodayArePlayableAndTodayIsSelected)
{
    arrive();
    EXPECT_EQ(m_scene->getFirstWeekday(), MarchFirstWeekday);
    EXPECT_EQ(m_scene->getSelectedDay(), Day);
    // A cell is the day plus 1 in March, so cell 1 lies before the 1st and the 31st is in cell 32.
    EXPECT_FALSE(find("Img_DateBg1")->isVisible()) << "the Sunday before the 1st";
    EXPECT_EQ(frameOf(dayBg(1)), "challenge_img_date_bg_0.png");
    // Days that can be played have the w number picture, later ones the b picture on a hidden
    // background.
    EXPECT_EQ(dayNumber(1), "challenge_img_num_w_1.png");
    EXPECT_TRUE(dayBg(Day)->isVisible());
    EXPECT_EQ(frameOf(dayBg(Day)), "challenge_img_date_bg_1.png");
    EXPECT_FALSE(dayBg(Day + 1)->isVisible());
    EXPECT_EQ(dayNumber(Day + 1), "challenge_img_num_b_18.png");
    EXPECT_EQ(dayNumber(31), "challenge_img_num_b_31.png");
    EXPECT_FALSE(find("Img_DateBg34")->isVisible()) << "after the 31st";
    EXPECT_EQ(text("Text_Month"), "March");

    // Another day shows its own song.
    tapNode(dayBg(5));
    EXPECT_EQ(m_scene->getSelectedDay(), 5);
    EXPECT_EQ(frameOf(dayBg(5)), "challenge_img_date_bg_1.png");
    EXPECT_EQ(frameOf(dayBg(Day)), "challenge_img_date_bg_0.png");
    EXPECT_EQ(text("Text_SongName"), SongDataManager::getInstance().getSongDataById(storedDay(5).SongId).SongName);
}

TEST_F(ChallengeSceneTest, AMedalDayShowsTheMedalAndTheRingWhenSelected)
{
    // Only here so that the rows for days 3 and 4 exist and can be changed below.
    arrive();
    ChallengeData won = storedDay(3);
    won.IsFinish = true;
    won.IsEarned = true;
    won.BestStar = 3;
    LocalDataManager::getInstance().updateChallengeRecord(won);
    ChallengeData earnedOnly = storedDay(4);
    earnedOnly.IsEarned = true;
    LocalDataManager::getInstance().updateChallengeRecord(earnedOnly);
    arrive();
    EXPECT_EQ(frameOf(dayBg(3)), "challenge_img_icon_medal.png");
    EXPECT_EQ(dayNumber(3), "");
    EXPECT_EQ(frameOf(dayBg(4)), "challenge_img_date_bg_0.png") << "no medal picture without IsFinish";
    EXPECT_FALSE(find("Img_Select")->isVisible());
    tapNode(dayBg(3));
    EXPECT_TRUE(find("Img_Select")->isVisible());
    EXPECT_EQ(find("Img_Select")->getPosition(), dayBg(3)->getPosition());
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(frameOf(find("Img_Star" + std::to_string(i))), "challenge_img_star.png");
}

TEST_F(ChallengeSceneTest, AnEarlierMonthSelectsItsLastDayAndBackSelectsToday)
{
    arrive();
    EXPECT_TRUE(find("ImgBtn_Left")->isVisible());
    EXPECT_FALSE(find("ImgBtn_Right")->isVisible());
    tapNode(find("ImgBtn_Left"));
    EXPECT_EQ(m_scene->getShownMonth(), 2);
    EXPECT_EQ(m_scene->getSelectedDay(), 28);
    // Stepping back 28 days is exactly four weeks, so February keeps March's column, and its day
    // 28 is in cell 29.
    EXPECT_EQ(m_scene->getFirstWeekday(), 1) << "February 2027 starts on a Monday";
    EXPECT_EQ(text("Text_Month"), "February");
    // The third box asks for a medal on each day of the month, so its figure changes with the
    // month: 28 here, 31 in March.
    EXPECT_EQ(text("Text_Value3"), "28");
    EXPECT_TRUE(find("ImgBtn_Right")->isVisible());
    // Every day of an earlier month can be played.
    EXPECT_TRUE(dayBg(28, 1)->isVisible());
    EXPECT_EQ(frameOf(dayBg(28, 1)), "challenge_img_date_bg_1.png");
    EXPECT_EQ(storedMonth(2).size(), 28u);

    tapNode(find("ImgBtn_Left"));
    EXPECT_EQ(m_scene->getShownMonth(), 1);
    EXPECT_EQ(m_scene->getSelectedDay(), 31);
    // 31 days are four weeks and three days: three columns back from Monday, 1, wraps round to
    // Friday, 5.
    EXPECT_EQ(m_scene->getFirstWeekday(), 5) << "January 2027 starts on a Friday";
    EXPECT_FALSE(find("ImgBtn_Left")->isVisible());
    // The button is hidden in January, so the handler is called directly to show that it holds the
    // limit itself.
    m_scene->onMonthSwitchClick(-1);
    EXPECT_EQ(m_scene->getShownMonth(), 1) << "no month before January";

    tapNode(find("ImgBtn_Right"));
    tapNode(find("ImgBtn_Right"));
    EXPECT_EQ(m_scene->getShownMonth(), Month);
    // Coming back to the current month picks today, 17, and not the last day as in earlier months.
    EXPECT_EQ(m_scene->getSelectedDay(), Day);
    EXPECT_EQ(m_scene->getFirstWeekday(), MarchFirstWeekday);
    EXPECT_EQ(text("Text_Value3"), "31");
    EXPECT_FALSE(find("ImgBtn_Right")->isVisible());
    EXPECT_FALSE(dayBg(Day + 1)->isVisible());
}

TEST_F(ChallengeSceneTest, MedalCountsFillTheBarAndOpenBoxesAtTheirThresholds)
{
    struct Case {
        int medals;
        float percent;
        bool box1, box2, box3;
    };
    // The counts sit on both sides of the thresholds 5, 10 and 31. At 30 medals the bar is already
    // full while box 3 still lacks one.
    const Case cases[] = {
        {4, 29.f, false, false, false}, {5, 38.f, true, false, false},  {9, 59.f, true, false, false},
        {10, 68.f, true, true, false},  {30, 100.f, true, true, false}, {31, 100.f, true, true, true},
    };
    for (const Case& c : cases) {
        setMedals(c.medals);
        arrive();
        EXPECT_EQ(m_scene->getMedalCount(), c.medals);
        EXPECT_NEAR(dynamic_cast<LoadingBar*>(find("LoadingBar_Progress"))->getPercent(), c.percent, 0.01f) << c.medals;
        const bool open[] = {c.box1, c.box2, c.box3};
        for (int box = 1; box <= 3; ++box)
            EXPECT_EQ(find("Img_ProgressBg" + std::to_string(box))->isVisible(), open[box - 1]) << c.medals << " box " << box;
        // A box within reach opens its pop-up; one still ahead shows its hint instead.
        for (int box = 1; box <= 3; ++box) {
            // A new scene for each tap, so a pop-up or hint left by the previous box cannot affect
            // this one.
            arrive();
            tapNode(find("Img_Box" + std::to_string(box)));
            EXPECT_EQ(m_scene->getPendingBox(), open[box - 1] ? box : 0) << c.medals << " box " << box;
            EXPECT_EQ(find("Img_BoxTip" + std::to_string(box))->isVisible(), !open[box - 1]) << c.medals << " box " << box;
        }
    }
    EXPECT_EQ(boxStates(), "10&20&30");
}

TEST_F(ChallengeSceneTest, BoxCoinsAreStoredWithTheBoxAndTheVideoTriplesThem)
{
    setMedals(31);
    arrive();
    tapNode(find("Img_Box1"));
    ASSERT_EQ(m_scene->getPendingBox(), 1);
    Node* popup = find("ImgBtn_Claim");
    ASSERT_NE(popup, nullptr);
    tapNode(popup);
    // Paid and noted at the tap, before a coin has flown.
    EXPECT_EQ(storedUser().Coin, StartCoins + 100);
    // The payment leaves two traces, a row in the box table and the state text; both are checked
    // at once, before the animation.
    EXPECT_EQ(LocalDataManager::getInstance().loadChallengeBoxRecord(Year, Month), std::vector<int>{1});
    EXPECT_EQ(boxStates(), "11&20&30");
    advance(3.f);
    EXPECT_EQ(find("ImgBtn_Claim"), nullptr) << "the pop-up is gone";
    EXPECT_EQ(frameOf(find("Img_Box1")), "challenge_img_box_11.png");
    tapNode(find("Img_Box1"));
    EXPECT_EQ(m_scene->getPendingBox(), 0) << "an opened box does nothing";

    // Box 3: no video at hand says so and keeps the box waiting; the video pays 900.
    tapNode(find("Img_Box3"));
    tapNode(find("ImgBtn_Claim3"));
    EXPECT_TRUE(m_scene->getTipFrame() && m_scene->getTipFrame()->isVisible());
    // The box must stay pending, because the video's callback has no argument and pays the box
    // noted here.
    EXPECT_EQ(m_scene->getPendingBox(), 3);
    EXPECT_EQ(storedUser().Coin, StartCoins + 100);
    m_scene->onRewardAdViewed();
    EXPECT_EQ(storedUser().Coin, StartCoins + 100 + 900);
    advance(3.f);
    EXPECT_EQ(boxStates(), "11&20&31");

    // Box 2 by its single claim; a second claim of the same pop-up pays nothing.
    tapNode(find("Img_Box2"));
    m_scene->onBoxClaimClick(1);
    // Straight to the handler, the way a quick double tap would arrive: the first call settles the
    // box, so this one must find nothing left to pay.
    m_scene->onBoxClaimClick(1);
    EXPECT_EQ(storedUser().Coin, StartCoins + 1000 + 200);
    advance(3.f);

    arrive();
    EXPECT_EQ(m_scene->getBoxStates(), (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));
    for (int box = 1; box <= 3; ++box) {
        tapNode(find("Img_Box" + std::to_string(box)));
        EXPECT_EQ(m_scene->getPendingBox(), 0);
    }
    EXPECT_EQ(storedUser().Coin, StartCoins + 1200);
}

TEST_F(ChallengeSceneTest, ABoxClaimTheDatabaseRefusesCanBeClaimedAgain)
{
    setMedals(5);
    arrive();
    const std::string refuse = "create trigger refuse before insert on ChallengeBoxRecord begin "
                               "select raise(abort, 'disk full'); end;";
    // The trigger makes SQLite abort each insert into the box table, so the claim fails at the
    // write itself while reads and other tables go on working.
    tests::sqliteShell(LocalDataManager::getInstance().getDatabasePath(), refuse);
    tapNode(find("Img_Box1"));
    tapNode(find("ImgBtn_Claim"));
    advance(3.f);
    EXPECT_EQ(storedUser().Coin, StartCoins) << "nothing was stored, so nothing was paid";
    EXPECT_EQ(boxStates(), "10&20&30");
    auto* counter = dynamic_cast<Text*>(find("Text_Coin"));
    ASSERT_NE(counter, nullptr);
    EXPECT_EQ(counter->getString(), std::to_string(StartCoins)) << "and no coins were counted up as if it had been";
    // The pop-up is not left stuck with dead buttons: the claim goes through once the disk takes it.
    tests::sqliteShell(LocalDataManager::getInstance().getDatabasePath(), "drop trigger refuse;");
    // The same pop-up has to be there still: the claim is repeated without opening the box again.
    ASSERT_NE(find("ImgBtn_Claim"), nullptr);
    tapNode(find("ImgBtn_Claim"));
    EXPECT_EQ(storedUser().Coin, StartCoins + 100);
    advance(3.f);
    EXPECT_EQ(find("ImgBtn_Claim"), nullptr);
    EXPECT_EQ(boxStates(), "11&20&30");
}

TEST_F(ChallengeSceneTest, BoxStatesBehindTheDatabaseAreMendedWithoutPayingAgain)
{
    // Twelve medals put box 2 within reach, so only the stored row can keep it from opening below.
    setMedals(12);
    // The app stopped after the box's coins were stored and before its state was.
    LocalDataManager::getInstance().insertChallengeBoxRecord(Year, Month, 2);
    LocalDataManager::getInstance().setUserStringValue("202703_progress", "10&20&30");
    arrive();
    // The box table decides: its row for box 2 turns 20 into 21, and the coins stay as they were,
    // since the row means they were paid.
    EXPECT_EQ(boxStates(), "10&21&30");
    EXPECT_EQ(frameOf(find("Img_Box2")), "challenge_img_box_21.png");
    tapNode(find("Img_Box2"));
    EXPECT_EQ(m_scene->getPendingBox(), 0);
    EXPECT_EQ(storedUser().Coin, StartCoins);
    // Another month keeps its own states.
    tapNode(find("ImgBtn_Left"));
    EXPECT_EQ(m_scene->getBoxStates().at(2), 0);
    // The states are kept under a key for each month, so an opened box 2 in March leaves
    // February's closed.
    EXPECT_EQ(LocalDataManager::getInstance().getUserStringValue("202702_progress", ""), "10&20&30");
}

TEST_F(ChallengeSceneTest, AThreeStarDayEarnsItsMedalOnTheWayBack)
{
    arrive();
    // Sets up what a won run leaves behind: the day's row, the same day in the session and the
    // run's stars. All must be in place before arrive(1).
    ChallengeData played = storedDay(Day);
    played.IsFinish = true;
    played.BestStar = 3;
    LocalDataManager::getInstance().updateChallengeRecord(played);
    GDataManager::getInstance().setCurChallengeData(played);
    melodrift::GameManager::getInstance().setStarNum(3);
    arrive(1);
    // Stored on arrival; shown once the medal has flown onto its day.
    EXPECT_TRUE(storedDay(Day).IsEarned);
    EXPECT_EQ(LocalDataManager::getInstance().getUserIntValue("202703", 0), 1);
    EXPECT_TRUE(GDataManager::getInstance().getCurChallengeData().IsEarned);
    EXPECT_EQ(frameOf(dayBg(Day)), "challenge_img_date_bg_1.png");
    advance(2.f);
    EXPECT_EQ(frameOf(dayBg(Day)), "challenge_img_icon_medal.png");
    EXPECT_FALSE(find("Node_Medal")->isVisible());
    EXPECT_TRUE(find("Img_Select")->isVisible());
    // The bar stands at 29 with 4 medals and rises evenly to there, so one medal is 29 / 4 = 7.25.
    EXPECT_NEAR(dynamic_cast<LoadingBar*>(find("LoadingBar_Progress"))->getPercent(), 7.25f, 0.01f);

    // Once earned, never again.
    arrive(1);
    // The session and the row both still hold three stars, so only IsEarned stops a second medal.
    advance(2.f);
    EXPECT_EQ(LocalDataManager::getInstance().getUserIntValue("202703", 0), 1);
}

TEST_F(ChallengeSceneTest, WhichReturnsAwardAMedal)
{
    struct Case {
        const char* what;
        int fromPlay, bestStar, runStars;
        bool finished, earned, shownAsMedal;
    };
    // The day's best stars decide, not those of the run: best 3 with a run of 1 or 0 earns the
    // medal, best 0 with a run of 3 does not. The first case leaves IsFinish false, so the medal
    // is counted but its picture is not shown.
    const Case cases[] = {
        {"a day that already held three stars, after a weaker run", 1, 3, 1, false, true, false},
        {"two stars", 1, 2, 2, false, false, false},
        {"from the menus with a three-star run of before", 0, 0, 3, false, false, false},
        {"from the menus, a won day whose medal never landed", 0, 3, 0, true, true, true},
    };
    for (const Case& c : cases) {
        // The first case leaves one medal in the count; without the reset the next one would start
        // from 1.
        LocalDataManager::getInstance().setUserIntValue("202703", 0);
        storeDay(Day, 50);
        ChallengeData played = storedDay(Day);
        played.BestStar = c.bestStar;
        played.IsFinish = c.finished;
        played.IsEarned = false;
        LocalDataManager::getInstance().updateChallengeRecord(played);
        GDataManager::getInstance().setCurChallengeData(played);
        melodrift::GameManager::getInstance().setStarNum(c.runStars);
        arrive(c.fromPlay);
        advance(2.f);
        EXPECT_EQ(storedDay(Day).IsEarned, c.earned) << c.what;
        EXPECT_EQ(m_scene->getMedalCount(), c.earned ? 1 : 0) << c.what;
        EXPECT_EQ(frameOf(dayBg(Day)) == "challenge_img_icon_medal.png", c.shownAsMedal) << c.what;
    }
}

TEST_F(ChallengeSceneTest, BackFromAnEarlierMonthsDayShowsThatMonth)
{
    storeDay(10, 50, 2);
    GDataManager::getInstance().setCurChallengeData(storedDay(10, 2));
    melodrift::GameManager::getInstance().setStarNum(0);
    arrive(1);
    EXPECT_EQ(m_scene->getShownMonth(), 2);
    // The session's day picks month and selection: day 10 of February, in cell 10 + 1 = 11, and
    // not today.
    EXPECT_EQ(m_scene->getSelectedDay(), 10);
    EXPECT_EQ(m_scene->getFirstWeekday(), 1);
    EXPECT_EQ(text("Text_Month"), "February");
    EXPECT_EQ(frameOf(dayBg(10, 1)), "challenge_img_date_bg_1.png");

    // A day of last year cannot be shown: the calendar opens on today.
    ChallengeData old = storedDay(10, 2);
    old.Year = 2026;
    old.Month = 12;
    GDataManager::getInstance().setCurChallengeData(old);
    arrive(1);
    EXPECT_EQ(m_scene->getShownMonth(), Month);
    EXPECT_EQ(m_scene->getSelectedDay(), Day);
}

TEST_F(ChallengeSceneTest, PlayingADaySetsUpAChallengeRunOfItsSong)
{
    // Today plays Mary Had a Little Lamb, which comes with the game.
    storeDay(Day, 50);
    arrive();
    EXPECT_EQ(text("Text_SongName"), "Mary Had a Little Lamb");
    tapNode(find("ImgBtn_Play"));
    frames(1);
    EXPECT_EQ(runningScene(), "GameScene");
    GDataManager& session = GDataManager::getInstance();
    EXPECT_TRUE(session.getIsChallenge());
    EXPECT_EQ(session.getCurChallengeData().Day, Day);
    EXPECT_EQ(session.getCurChallengeData().SongId, 50);
    // The day names its song by id, 50, but the song manager keeps the current song by its place
    // in the list, 2, so playing has to turn one into the other.
    EXPECT_EQ(SongDataManager::getInstance().getCurSongIdx(), 2);
}

TEST_F(ChallengeSceneTest, ADaysSongWhoseChartWillNotLoadSaysWhy)
{
    // Today plays Amazing Grace, downloaded, but its chart is an error page.
    storeDay(Day, 52);
    auto& files = engine::FileUtils::getInstance();
    const std::string writable = files.getWritablePath();
    files.createDirectory(writable + "Songs");
    files.createDirectory(writable + "Tiles");
    // Another song's sound is copied under this name so that the song counts as downloaded and the
    // chart is the one thing wrong with it.
    files.writeDataToFile(files.getDataFromFile("Songs/twinkle_twinkle.mp3"), writable + "Songs/amazing_grace.mp3");
    files.writeStringToFile("<html>Service moved</html>\n", writable + "Tiles/amazing_grace.csv");
    arrive();
    tapNode(find("ImgBtn_Play"));
    frames(2);
    EXPECT_EQ(runningScene(), "ChallengeScene");
    // A start that fails must not leave the session marked as a challenge.
    EXPECT_FALSE(GDataManager::getInstance().getIsChallenge());
    // As on the song list: a dialog says why nothing plays, rather than a tap doing nothing.
    ASSERT_TRUE(m_scene->getTipFrame() && m_scene->getTipFrame()->isVisible());
    auto* why = dynamic_cast<Text*>(findIn(findIn(m_scene->getTipFrame(), "Img_TipBg2"), "Text_Content"));
    ASSERT_NE(why, nullptr);
    // Compared through the key, so the test holds in whatever language is loaded.
    EXPECT_EQ(why->getString(), melodrift::JsonManager::getInstance().getMultyLanString("song_damaged"));
}

TEST_F(ChallengeSceneTest, LeavingByTheTabBarEndsTheChallenge)
{
    using melodrift::Destination;
    const std::pair<const char*, Destination> tabs[] = {{"ImgBtn_All", Destination::Home},
                                                        {"ImgBtn_Map", Destination::WorldMap},
                                                        {"ImgBtn_Favorite", Destination::Favourites},
                                                        {"ImgBtn_Tile", Destination::TileShop}};
    for (const auto& [tab, to] : tabs) {
        arrive();
        // Switched on by hand so that there is a challenge for the tab to end.
        GDataManager::getInstance().setIsChallenge(true);
        tapNode(find(tab));
        // A screen not built yet leaves the player, and the challenge, where they were.
        EXPECT_EQ(GDataManager::getInstance().getIsChallenge(), !melodrift::Navigation::getInstance().isBuilt(to)) << tab;
    }
    // The loop may have left on another screen, so the calendar is opened afresh; its own tab must
    // leave it in place.
    arrive();
    tapNode(find("ImgBtn_Challenge"));
    frames(1);
    EXPECT_EQ(runningScene(), "ChallengeScene");
}

} // namespace
