// The challenge result on the real catalogue and database: what it stores the moment it opens
// (the day's best and the run's coins), the video's coins, and where each button leads.
#include "game/challenge/CHLGRewardScene.h"

#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "game/challenge/ChallengeScene.h"
#include "tests/game/challenge/ChallengeFixture.h"

namespace {

using namespace engine;
using melodrift::ChallengeData;
using melodrift::CHLGRewardScene;
using melodrift::GDataManager;
using melodrift::LocalDataManager;

// setRun takes this place in the list while storeDay takes the song's id; both have to mean the
// same song.
constexpr int SongIdx = 2; // Mary Had a Little Lamb, song 50

// Each test follows one path: SetUp stores the day, playDay gives it a best result and hands it to
// the session, setRun fills in the run that just ended, and arrive opens the result scene. That
// order matters, because the scene stores the result as it opens. settle then lets the animations
// finish before buttons are tapped or final texts are read.
class CHLGRewardSceneTest : public tests::ChallengeFixture {
protected:
    void SetUp() override
    {
        ChallengeFixture::SetUp();
        storeDay(Day, 50);
    }
    // The day as the calendar handed it to the play scene, with its stored best.
    static void playDay(int bestScore, int bestStar, bool finished)
    {
        // Starts from the stored row, so the date and song stay and only the best result changes.
        // The database and the session must hold the same day, since the scene is checked against
        // both.
        ChallengeData day = storedDay(Day);
        day.BestScore = bestScore;
        day.BestStar = bestStar;
        day.IsFinish = finished;
        LocalDataManager::getInstance().updateChallengeRecord(day);
        GDataManager& session = GDataManager::getInstance();
        session.setCurChallengeData(day);
        session.setIsChallenge(true);
    }
    CHLGRewardScene* arrive() { return m_scene = stage(CHLGRewardScene::createScene(0.15f)); }
    // Until the buttons are in and the mask has gone.
    void settle() { advance(4.f); }
    Node* find(const std::string& name) { return findIn(m_scene, name); }
    std::string text(const std::string& name) { return dynamic_cast<Text*>(find(name))->getString(); }
    bool maskShown() { return findIn(find(CHLGRewardScene::LayoutName), "Img_Mask")->isVisible(); }

    CHLGRewardScene* m_scene = nullptr;
};

TEST_F(CHLGRewardSceneTest, TheRunIsStoredOnArrivalAndNeverLowersTheDay)
{
    // In order: the day before the run, the run itself, and the day and payment expected
    // afterwards.
    struct Case {
        const char* what;
        int bestScore, bestStar;
        bool finished;
        int runScore, runStars, runCoins;
        int score, stars;
        bool finish;
        int paid;
    };
    // Score and stars are kept apart, each at its higher value: 100 with 2 stars, then a run of
    // 300 with 1 star, leaves 300 and 2. A won day stays won, and a run that earned 0 coins pays
    // 1.
    const Case cases[] = {
        {"a first three-star run", 0, 0, false, 420, 3, 30, 420, 3, true, 30},
        {"a failed run after a won one", 420, 3, true, 90, 1, 5, 420, 3, true, 5},
        {"a better score with fewer stars", 100, 2, false, 300, 1, 5, 300, 2, false, 5},
        {"two stars", 0, 0, false, 250, 2, 10, 250, 2, false, 10},
        {"nothing at all still pays a coin", 50, 1, false, 0, 0, 0, 50, 1, false, 1},
    };
    for (const Case& c : cases) {
        playDay(c.bestScore, c.bestStar, c.finished);
        setRun(SongIdx, c.runScore, c.runStars, c.runCoins);
        // Read anew for each case, because the coins of earlier cases stay in the account.
        const int before = storedUser().Coin;
        arrive();
        // Read before settle, so the result is already stored should the player quit during the
        // animations.
        const ChallengeData stored = storedDay(Day);
        EXPECT_EQ(stored.BestScore, c.score) << c.what;
        EXPECT_EQ(stored.BestStar, c.stars) << c.what;
        EXPECT_EQ(stored.IsFinish, c.finish) << c.what;
        EXPECT_FALSE(stored.IsEarned) << c.what << ": the calendar awards the medal";
        EXPECT_EQ(storedUser().Coin, before + c.paid) << c.what;
        EXPECT_TRUE(m_scene->getIsRecorded());
        EXPECT_FALSE(GDataManager::getInstance().getIsChallenge());
        EXPECT_EQ(GDataManager::getInstance().getCurChallengeData().BestScore, c.score);
        EXPECT_EQ(text("Text_CoinValue"), std::to_string(c.paid));
        EXPECT_EQ(text("Text_SongName"), "Mary Had a Little Lamb");
        settle();
        EXPECT_EQ(storedUser().Coin, before + c.paid) << c.what << ": paid once";
        EXPECT_EQ(dynamic_cast<TextAtlas*>(find("AtlasLabel_Score"))->getString(), std::to_string(c.runScore));
        // The picture goes by this run, not by the day: the 90 point run on a won day still shows
        // picture 0.
        const bool won = c.runStars >= 3;
        EXPECT_EQ(dynamic_cast<ImageView*>(find("Img_Result"))->getTextureFile(),
                  won ? "challenge_img_result_1.png" : "challenge_img_result_0.png");
        EXPECT_FALSE(maskShown());
    }
}

TEST_F(CHLGRewardSceneTest, TheVideoPaysTwiceTheRunsCoinsMore)
{
    playDay(0, 0, false);
    setRun(SongIdx, 0, 0, 0);
    arrive();
    EXPECT_EQ(storedUser().Coin, StartCoins + 1);
    settle();
    EXPECT_EQ(dynamic_cast<TextAtlas*>(find("AtlasLabel_Score"))->getString(), "0");
    EXPECT_TRUE(find("ImgBtn_AD")->isVisible());
    // Called directly in place of a video that ran to its end. The run paid the minimum of 1, the
    // video adds twice that, and 1 + 2 = 3.
    m_scene->onRewardAdViewed();
    EXPECT_EQ(storedUser().Coin, StartCoins + 3);
    advance(3.f);
    EXPECT_EQ(text("Text_CoinValue"), "3");
    EXPECT_FALSE(find("ImgBtn_AD")->isVisible());
    EXPECT_FALSE(maskShown());
}

TEST_F(CHLGRewardSceneTest, WithoutAVideoThePlayerIsToldAndTheButtonsStillWork)
{
    playDay(0, 0, false);
    setRun(SongIdx, 120, 1, 5);
    arrive();
    // The mask holds the buttons until they are in.
    EXPECT_TRUE(maskShown());
    settle();
    tapNode(find("ImgBtn_AD"));
    EXPECT_TRUE(m_scene->getTipFrame() && m_scene->getTipFrame()->isVisible());
    EXPECT_FALSE(maskShown());
    EXPECT_EQ(storedUser().Coin, StartCoins + 5);
    advance(3.f);
    tapNode(find("ImgBtn_Home"));
    frames(1);
    ASSERT_EQ(runningScene(), "ChallengeScene");
}

TEST_F(CHLGRewardSceneTest, HomeShowsThePlayedDayAndAwardsItsMedal)
{
    playDay(0, 0, false);
    setRun(SongIdx, 420, 3, 30);
    arrive();
    settle();
    tapNode(find("ImgBtn_Home"));
    frames(1);
    auto* calendar = dynamic_cast<melodrift::ChallengeScene*>(engine::Director::getInstance().getRunningScene());
    ASSERT_NE(calendar, nullptr);
    EXPECT_EQ(calendar->getSelectedDay(), Day);
    // The result scene left IsEarned false; the calendar sets it as it opens, and with it the
    // month's medal count.
    EXPECT_TRUE(storedDay(Day).IsEarned);
    EXPECT_EQ(LocalDataManager::getInstance().getUserIntValue("202703", 0), 1);
}

TEST_F(CHLGRewardSceneTest, ReplayPlaysTheSameDayAgain)
{
    playDay(0, 0, false);
    setRun(SongIdx, 120, 1, 5);
    arrive();
    settle();
    tapNode(find("ImgBtn_Replay"));
    frames(1);
    EXPECT_EQ(runningScene(), "GameScene");
    // Arriving cleared the challenge flag, so Replay has to set it again for the same day.
    EXPECT_TRUE(GDataManager::getInstance().getIsChallenge());
    EXPECT_EQ(GDataManager::getInstance().getCurChallengeData().Day, Day);
    EXPECT_EQ(melodrift::SongDataManager::getInstance().getCurSongIdx(), SongIdx);
}

} // namespace
