// The song list as a player meets it: where it opens, what each row offers, unlocking with
// coins, the star boxes, the one-time star unlock and the sign-in check on arrival.
#include "tests/game/app/LaunchFixture.h"

#include "engine/render/TextureCache.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchCover.h"
#include "game/bonus/PullRodScene.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/JsonManager.h"
#include "game/download/DownloadScene.h"
#include "game/gameplay/GameScene.h"
#include "game/menus/MainScene.h"
#include "game/menus/SongDataCell.h"
#include "tests/support/SqliteShell.h"

#include <array>
#include <cmath>
#include <functional>

namespace {

using melodrift::LocalDataManager;
using melodrift::MainScene;
using melodrift::SongDataCell;

constexpr const char* kToList = "wait-scene MainScene 2\nframes 30\n";

class MainList : public tests::LaunchFixture {
protected:
    // English whatever language an earlier test in this process left the device in.
    void SetUp() override
    {
        LaunchFixture::SetUp();
        m_options.lang = "en";
    }

    // Preferences past the tutorial with the list remembering song `lastPlayed`.
    void rememberSong(int lastPlayed) const
    {
        preferences("{\"novice_step\": 2, \"last_play_song_idx\": " + std::to_string(lastPlayed) + "}");
    }

    static void seedUser(int coins)
    {
        melodrift::UserData user;
        user.id = 1;
        user.Coin = coins;
        user.CountryId = user.BlockHeadId = user.BlockColorId = user.AnimalId = 1;
        LocalDataManager::getInstance().insertUserRecord(user);
    }

    static void seedPlayed(int songId, int stars)
    {
        melodrift::SongData song;
        song.SongId = songId;
        song.BestStarNum = stars;
        song.BestScore = 100 * stars;
        song.IsUnlock = true;
        LocalDataManager::getInstance().insertSongRecord(song);
    }

    // A player of 10 coins whose first country has 6 stars, its first box's threshold exactly.
    static void seedSixCountryStars()
    {
        seedUser(10);
        seedPlayed(10001, 3);
        seedPlayed(50, 3);
    }

    // The row of a first-country song (SongIdx 1..30) while it is in view.
    static SongDataCell* row(int songIdx)
    {
        MainScene* scene = running<MainScene>();
        return scene ? dynamic_cast<SongDataCell*>(scene->getTableView()->cellAtIndex(songIdx)) : nullptr;
    }
};

TEST_F(MainList, OpensAtTheLastPlayedSong)
{
    struct Case {
        int lastPlayed;
        const char* where;
    };
    for (const Case c : {Case{0, "top"}, Case{8, "song"}, Case{120, "bottom"}}) {
        SCOPED_TRACE(c.lastPlayed);
        freshData("data" + std::to_string(c.lastPlayed));
        rememberSong(c.lastPlayed);
        ASSERT_EQ(launch(kToList), 0);
        engine::TableView* table = running<MainScene>()->getTableView();
        const float top = table->minContainerOffset().y;
        const float offset = table->getContentOffset().y;
        const std::string where = c.where;
        if (where == "top") {
            EXPECT_FLOAT_EQ(offset, top);
        } else if (where == "bottom") {
            EXPECT_FLOAT_EQ(offset, 0.f);
        } else {
            EXPECT_NEAR(offset, std::trunc(top + 8 * 145.f + 659.f - 640.f), 1.f);
            ASSERT_NE(row(8), nullptr);
            EXPECT_EQ(row(8)->getSong().SongIdx, 8);
        }
        // The rows have flown in and the list takes touches again.
        EXPECT_TRUE(table->isTouchEnabled());
        EXPECT_FALSE(melodrift::GDataManager::getInstance().getEnableCellAction());
        m_runner.reset();
    }
}

TEST_F(MainList, ASongsNameNeverRunsUnderItsButtonsOrLock)
{
    rememberSong(6);
    ASSERT_EQ(launch(kToList), 0);
    int checked = 0;
    for (int songIdx = 1; songIdx <= 30; ++songIdx) {
        SongDataCell* cell = row(songIdx);
        if (!cell) continue;
        auto* name = dynamic_cast<engine::Text*>(find("Text_SongName", cell->getRowRoot()));
        ASSERT_NE(name, nullptr);
        // Where the letters are drawn: from the box's left edge, as wide as the rendered text.
        const engine::Rect box = engine::worldBox(name);
        const engine::Rect text(box.getMinX(), box.getMinY(), name->getRenderedSize().width, box.size.height);
        for (const char* offer : {"ImgBtn_Like", "ImgBtn_Coin", "ImgBtn_AD", "ImgBtn_Play", "Img_Unlock_Bg"}) {
            engine::Node* node = find(offer, cell->getRowRoot());
            if (!node || !node->isVisible()) continue;
            EXPECT_FALSE(text.intersectsRect(engine::worldBox(node))) << cell->getSong().SongName << " under " << offer;
        }
        ++checked;
    }
    EXPECT_GE(checked, 6);
}

TEST_F(MainList, TheScreenShowsTheRowsAndTheirButtons)
{
    rememberSong(8);
    m_options.noRender = false;
    const std::string shot = m_dir.path() + "/list.png";
    ASSERT_EQ(launch(std::string(kToList) + "screenshot " + shot + "\n"), 0);
    engine::Texture2D* image = engine::TextureCache::getInstance().addImage(shot);
    ASSERT_NE(image, nullptr);
    // 432x768 shows the design at 0.6. A point of a node (fractions of its size) in screenshot
    // pixels, origin top-left; buttons are sampled beside their white symbols.
    const auto pixelAt = [image](const engine::Node* node, float fx = 0.15f) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace(engine::Vec2(size.width * fx, size.height * 0.5f));
        return image->getPixel(static_cast<int>(at.x * 0.6f), static_cast<int>((1280.f - at.y) * 0.6f));
    };
    const engine::Color4B play = pixelAt(find("ImgBtn_Play", row(6)->getRowRoot()));
    EXPECT_GT(play.g, play.r + 40) << "a green play button";
    const engine::Color4B video = pixelAt(find("ImgBtn_AD", row(7)->getRowRoot()));
    EXPECT_GT(video.b, video.g + 40) << "a purple video button";
    const engine::Color4B card = pixelAt(find("Img_CellBg", row(8)->getRowRoot()), 0.45f);
    EXPECT_GT(card.r + card.g + card.b, 3 * 150) << "a light row card";
}

TEST_F(MainList, EachUnlockKindHasItsOffer)
{
    rememberSong(8);
    ASSERT_EQ(launch(kToList), 0);
    struct Case {
        int songIdx;
        bool play, coin, video, starLock;
    };
    const Case cases[] = {
        {4, false, true, false, false}, // coins
        {5, false, false, false, true}, // 7 stars
        {6, true, false, false, false}, // free
        {7, false, false, true, false}, // video
        {11, false, true, true, false}, // coins or video
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.songIdx);
        SongDataCell* cell = row(c.songIdx);
        ASSERT_NE(cell, nullptr);
        engine::Node* root = cell->getRowRoot();
        EXPECT_EQ(shown(find("ImgBtn_Play", root)), c.play);
        EXPECT_EQ(shown(find("ImgBtn_Coin", root)), c.coin);
        EXPECT_EQ(shown(find("ImgBtn_AD", root)), c.video);
        EXPECT_EQ(shown(find("Img_Unlock_Bg", root)), c.starLock);
        EXPECT_EQ(shown(find("ImgBtn_Like", root)), c.play);
        EXPECT_EQ(find("Text_SongName", root)->getAutomationText(), cell->getSong().SongName);
    }
    EXPECT_EQ(find("Text_Unlock_Star", row(5)->getRowRoot())->getAutomationText(), "7");
}

TEST_F(MainList, CoinUnlockStartsTheSongOrOpensTheFreeCoinFrame)
{
    struct Case {
        int coins;
        bool diskRefusesTheUnlock;
    };
    for (const Case c : {Case{150, false}, Case{100, false}, Case{99, false}, Case{150, true}}) {
        SCOPED_TRACE(testing::Message() << c.coins << (c.diskRefusesTheUnlock ? " refused" : ""));
        freshData("data" + std::to_string(c.coins) + (c.diskRefusesTheUnlock ? "r" : ""));
        rememberSong(4);
        // Song 4 (100 coins) as if it had been downloaded.
        ASSERT_EQ(launch(kToList,
                         [this, c] {
                             seedUser(c.coins);
                             auto& files = engine::FileUtils::getInstance();
                             files.createDirectory(m_options.dataDir + "/Songs");
                             files.createDirectory(m_options.dataDir + "/Tiles");
                             files.writeDataToFile(files.getDataFromFile("Songs/twinkle_twinkle.mp3"),
                                                   m_options.dataDir + "/Songs/amazing_grace.mp3");
                             files.writeDataToFile(files.getDataFromFile("Tiles/twinkle_twinkle.csv"),
                                                   m_options.dataDir + "/Tiles/amazing_grace.csv");
                         }),
                  0);
        // The unlock's write fails after the coins were taken: the coins must come back.
        if (c.diskRefusesTheUnlock)
            tests::sqliteShell(LocalDataManager::getInstance().getDatabasePath(),
                               "create table if not exists SongRecord (id integer primary key autoincrement, SongId "
                               "integer, SongName text, AuthorName text, BestStarNum integer, BestScore integer, IsLike "
                               "integer, IsUnlock integer, CreateTime text, UpdateTime text); create trigger refuse "
                               "before insert on SongRecord begin select raise(abort, 'disk full'); end;");
        MainScene* scene = running<MainScene>();
        ASSERT_NE(row(4), nullptr);
        tap(find("ImgBtn_Coin", row(4)->getRowRoot()));
        frames(2);
        const bool bought = c.coins >= 100 && !c.diskRefusesTheUnlock;
        EXPECT_EQ(LocalDataManager::getInstance().loadUserRecordById(1).Coin, bought ? c.coins - 100 : c.coins);
        EXPECT_EQ(LocalDataManager::getInstance().getCurUserData().Coin, bought ? c.coins - 100 : c.coins);
        EXPECT_EQ(LocalDataManager::getInstance().loadSongRecordById(52).IsUnlock, bought);
        EXPECT_EQ(melodrift::SongDataManager::getInstance().getSongDataById(52).IsUnlock, bought);
        if (bought) {
            EXPECT_NE(running<melodrift::GameScene>(), nullptr);
            EXPECT_EQ(melodrift::SongDataManager::getInstance().getCurSongIdx(), 4);
        } else {
            ASSERT_EQ(running<MainScene>(), scene);
            const engine::Node* frame = scene->getGetCoinFrame();
            EXPECT_EQ(frame && frame->isVisible(), !c.diskRefusesTheUnlock);
        }
        m_runner.reset();
    }
}

TEST_F(MainList, ASongNotDownloadedGoesToTheDownloadScreen)
{
    rememberSong(6);
    ASSERT_EQ(launch(kToList), 0);
    ASSERT_NE(row(6), nullptr);
    tap(find("ImgBtn_Play", row(6)->getRowRoot()));
    frames(1);
    EXPECT_NE(running<melodrift::DownloadScene>(), nullptr);
    EXPECT_EQ(melodrift::SongDataManager::getInstance().getCurSongIdx(), 6);
}

TEST_F(MainList, OnlyAnUnlockedSongWhoseFilesAreHereOffersPractice)
{
    rememberSong(1);
    ASSERT_EQ(launch(kToList), 0);
    const struct {
        int songIdx;
        bool practice;
    } cases[] = {
        {1, true},  // free and bundled
        {4, false}, // to be bought with coins first
        {6, false}, // free, but not downloaded yet
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.songIdx);
        ASSERT_NE(row(c.songIdx), nullptr);
        EXPECT_EQ(shown(find("ImgBtn_Practice", row(c.songIdx)->getRowRoot())), c.practice);
    }
    tap(find("ImgBtn_Practice", row(1)->getRowRoot()));
    frames(30);
    EXPECT_TRUE(shown(find("ImgBtn_Go", running<MainScene>())));
}

TEST_F(MainList, RowsTakeTapsAfterADragThatStopsBeforeItsRelease)
{
    rememberSong(6);
    // Drag, hold still, lift: nothing is left to coast.
    ASSERT_EQ(launch(std::string(kToList) +
                     "press 360 500\nmove 360 530\nmove 360 560\nmove 360 590\nwait 0.5\nrelease 360 590\nframes 10\n"),
              0);
    EXPECT_FALSE(melodrift::GDataManager::getInstance().getIsScrollviewScroll());
    ASSERT_NE(row(6), nullptr);
    tap(find("ImgBtn_Play", row(6)->getRowRoot()));
    frames(1);
    EXPECT_NE(running<melodrift::DownloadScene>(), nullptr);
}

TEST_F(MainList, TheMouseWheelScrollsTheListUpToItsEnds)
{
    rememberSong(8);
    ASSERT_EQ(launch(std::string(kToList) + "wheel 360 640 -3\nframes 2\n"), 0);
    engine::TableView* table = running<MainScene>()->getTableView();
    const float top = table->minContainerOffset().y;
    const float opened = std::trunc(top + 8 * 145.f + 659.f - 640.f);
    EXPECT_NEAR(table->getContentOffset().y, opened + 3 * engine::ScrollView::WheelStep, 1.f);
    // Far up stops at the top, and the rows there take taps.
    m_runner.reset();
    freshData("again");
    rememberSong(8);
    ASSERT_EQ(launch(std::string(kToList) + "wheel 360 640 100\nframes 2\n"), 0);
    table = running<MainScene>()->getTableView();
    EXPECT_FLOAT_EQ(table->getContentOffset().y, table->minContainerOffset().y);
    ASSERT_NE(row(2), nullptr);
    tap(find("ImgBtn_Play", row(2)->getRowRoot()));
    frames(1);
    EXPECT_EQ(melodrift::SongDataManager::getInstance().getCurSongIdx(), 2);
}

TEST_F(MainList, AnUnreadableChartIsExplainedAndTheNextPlayDownloadsItAgain)
{
    // Song 6 downloaded, but its chart is an error page without a single tile.
    const std::string chart = m_options.dataDir + "/Tiles/harbor_morning.csv";
    rememberSong(6);
    ASSERT_EQ(launch(kToList,
                     [&] {
                         auto& files = engine::FileUtils::getInstance();
                         files.createDirectory(m_options.dataDir + "/Songs");
                         files.createDirectory(m_options.dataDir + "/Tiles");
                         files.writeDataToFile(files.getDataFromFile("Songs/twinkle_twinkle.mp3"),
                                               m_options.dataDir + "/Songs/harbor_morning.mp3");
                         files.writeStringToFile("<html>\n<body>Service moved</body>\n</html>\n", chart);
                     }),
              0);
    ASSERT_NE(row(6), nullptr);
    tap(find("ImgBtn_Play", row(6)->getRowRoot()));
    frames(30);
    ASSERT_NE(running<MainScene>(), nullptr);
    engine::Node* tip = engine::seekShownNodeByName(running<MainScene>(), "Img_TipBg2");
    ASSERT_NE(tip, nullptr) << "a dialog says why nothing plays";
    EXPECT_EQ(find("Text_Content", tip)->getAutomationText(),
              melodrift::JsonManager::getInstance().getMultyLanString("song_damaged"));
    EXPECT_FALSE(engine::FileUtils::getInstance().isFileExist(chart));

    tap(find("ImgBtn_Close", tip));
    frames(30);
    tap(find("ImgBtn_Play", row(6)->getRowRoot()));
    frames(1);
    EXPECT_NE(running<melodrift::DownloadScene>(), nullptr);
}

TEST_F(MainList, ASongBoughtWhoseChartWillNotLoadIsOwnedAndNotSoldAgain)
{
    // Song 4 (100 coins) downloaded, but its chart is an error page.
    rememberSong(4);
    ASSERT_EQ(launch(kToList,
                     [&] {
                         seedUser(250);
                         auto& files = engine::FileUtils::getInstance();
                         files.createDirectory(m_options.dataDir + "/Songs");
                         files.createDirectory(m_options.dataDir + "/Tiles");
                         files.writeDataToFile(files.getDataFromFile("Songs/twinkle_twinkle.mp3"),
                                               m_options.dataDir + "/Songs/amazing_grace.mp3");
                         files.writeStringToFile("<html>Service moved</html>\n", m_options.dataDir + "/Tiles/amazing_grace.csv");
                     }),
              0);
    ASSERT_NE(row(4), nullptr);
    engine::Node* coin = find("ImgBtn_Coin", row(4)->getRowRoot());
    tap(coin);
    frames(30);
    ASSERT_NE(running<MainScene>(), nullptr) << "nothing plays: the dialog says why";
    EXPECT_EQ(LocalDataManager::getInstance().getCurUserData().Coin, 150);
    // The row now offers what the player owns: the song, not its price.
    EXPECT_FALSE(coin->isVisible());
    EXPECT_TRUE(find("ImgBtn_Play", row(4)->getRowRoot())->isVisible());
    if (engine::Node* tip = engine::seekShownNodeByName(running<MainScene>(), "Img_TipBg2")) tap(find("ImgBtn_Close", tip));
    frames(30);
    tap(coin);
    frames(2);
    EXPECT_EQ(LocalDataManager::getInstance().getCurUserData().Coin, 150) << "the song is not sold twice";
    EXPECT_EQ(LocalDataManager::getInstance().loadUserRecordById(1).Coin, 150);
}

TEST_F(MainList, TappingAStarLockSaysHowManyStarsAreMissing)
{
    // Song 5 opens at 7 stars.
    for (const int stars : {0, 6}) {
        SCOPED_TRACE(stars);
        freshData("data" + std::to_string(stars));
        rememberSong(5);
        ASSERT_EQ(launch(kToList,
                         [stars] {
                             if (stars > 0) seedPlayed(10001, 3), seedPlayed(50, 3);
                         }),
                  0);
        ASSERT_NE(row(5), nullptr);
        tap(find("Img_Unlock_Bg", row(5)->getRowRoot()));
        frames(5);
        engine::Node* tip = engine::seekShownNodeByName(running<MainScene>(), "Img_TipBg1");
        ASSERT_NE(tip, nullptr);
        EXPECT_EQ(find("Text_Content", tip)->getAutomationText(),
                  "Stars still needed to unlock this song: " + std::to_string(7 - stars));
        m_runner.reset();
    }
}

TEST_F(MainList, TheStarLockGoesAtExactlyTheSongsStars)
{
    // Song 5 opens at 7 stars; the one-time pass has run, so the song stays locked and only
    // its lock tells whether the stars are there.
    for (const int stars : {6, 7, 8}) {
        SCOPED_TRACE(stars);
        freshData("lock" + std::to_string(stars));
        preferences(R"({"novice_step": 2, "last_play_song_idx": 5, "is_first_star_unlock": true})");
        ASSERT_EQ(launch(kToList,
                         [stars] {
                             seedPlayed(10001, 3);
                             seedPlayed(50, 3);
                             if (stars > 6) seedPlayed(51, stars - 6);
                         }),
                  0);
        ASSERT_NE(row(5), nullptr);
        EXPECT_EQ(shown(find("Img_Unlock_Bg", row(5)->getRowRoot())), stars < 7);
        EXPECT_EQ(shown(find("Text_Unlock_Star", row(5)->getRowRoot())), stars < 7);
        m_runner.reset();
    }
}

// The country row's buttons to the animals, the wheel and the slot reel show wholly below the
// top bar where the list opens after the first song (scrolled to song 1, the row's top under
// the bar), so a new player sees them without scrolling back.
// Below a notch the bar comes down by the notch's height, and the list with it.
class MainListUnderANotch : public MainList, public ::testing::WithParamInterface<int> {};

TEST_P(MainListUnderANotch, TheCountryRowsButtonsShowBelowTheTopBarAndTakeTaps)
{
    m_options.notch = GetParam();
    rememberSong(1);
    ASSERT_EQ(launch(std::string(kToList) + "wait 12\n"), 0);
    // The row offers the wheel by itself once its interstitial has loaded during the wait.
    SongDataCell* country = row(0);
    ASSERT_NE(country, nullptr);
    const engine::Rect bar = engine::worldBox(find("Img_TopBg"));
    for (const char* name : {"ImgBtn_Animal", "ImgBtn_TurnTable", "ImgBtn_PullRod"}) {
        engine::Node* button = find(name, country->getRowRoot());
        ASSERT_TRUE(shown(button)) << name;
        EXPECT_LE(engine::worldBox(button).getMaxY(), bar.getMinY()) << name;
    }
    tap(find("ImgBtn_PullRod", country->getRowRoot()));
    EXPECT_TRUE(runUntil([] { return running<melodrift::PullRodScene>() != nullptr; }, 3.f));
}

INSTANTIATE_TEST_SUITE_P(Notches, MainListUnderANotch, ::testing::Values(0, 100));

TEST_F(MainList, StarBoxAtSixCountryStarsPaysFifteenCoins)
{
    rememberSong(0);
    ASSERT_EQ(launch(kToList, seedSixCountryStars), 0);
    MainScene* scene = running<MainScene>();
    auto* country = dynamic_cast<SongDataCell*>(scene->getTableView()->cellAtIndex(0));
    ASSERT_NE(country, nullptr);
    EXPECT_EQ(find("Text_StarNum", country->getRowRoot())->getAutomationText(), "6/90");

    // The second box needs 15 stars: a tap only shows its hint.
    tap(find("Img_Box2", country->getRowRoot()));
    EXPECT_EQ(country->getBoxPopup(), nullptr);
    EXPECT_TRUE(shown(find("Img_BoxTip2", country->getRowRoot())));

    tap(find("Img_Box1", country->getRowRoot()));
    ASSERT_NE(country->getBoxPopup(), nullptr);
    EXPECT_EQ(country->getPendingBox(), 0);
    frames(30);
    tap(find("ImgBtn_Claim", country->getBoxPopup()));
    EXPECT_EQ(LocalDataManager::getInstance().loadUserRecordById(1).Coin, 25);
    EXPECT_EQ(LocalDataManager::getInstance().getUserStringValue("star_box_progress", ""), "11&10&10&20&20&20&30&30&30&40&40&40");
    EXPECT_EQ(country->getPendingBox(), -1);
    // The coins fly in; then the pop-up goes.
    frames(300);
    EXPECT_EQ(country->getBoxPopup(), nullptr);
    EXPECT_EQ(find("Text_Coin", scene->getRoot())->getAutomationText(), "25");
}

// A pop-up's mask keeps the wheel from the list as it keeps a finger: the box's row stays the
// box's row, and its claim still pays.
TEST_F(MainList, TheWheelDoesNotScrollTheListUnderAPopup)
{
    rememberSong(0);
    ASSERT_EQ(launch(kToList, seedSixCountryStars), 0);
    MainScene* scene = running<MainScene>();
    engine::TableView* table = scene->getTableView();
    const auto turnWheel = [](float notches) {
        engine::InputQueue::getInstance().push(engine::ScrollEvent{engine::Vec2(360.f, 640.f), notches, 0.0});
        frames(2);
    };
    auto* country = dynamic_cast<SongDataCell*>(table->cellAtIndex(0));
    ASSERT_NE(country, nullptr);
    tap(find("Img_Box1", country->getRowRoot()));
    ASSERT_NE(country->getBoxPopup(), nullptr);
    frames(30);
    const float opened = table->getContentOffset().y;
    turnWheel(-40.f);
    turnWheel(40.f);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, opened);
    EXPECT_EQ(country->getPendingBox(), 0);
    tap(find("ImgBtn_Claim", country->getBoxPopup()));
    EXPECT_EQ(LocalDataManager::getInstance().loadUserRecordById(1).Coin, 25);
    frames(300);
    EXPECT_EQ(country->getBoxPopup(), nullptr);

    // The free-coin frame likewise; once it is closed the wheel scrolls again.
    tap(find("Img_CoinBg", scene->getRoot()));
    frames(30);
    ASSERT_TRUE(shown(scene->getGetCoinFrame()));
    turnWheel(-3.f);
    EXPECT_FLOAT_EQ(table->getContentOffset().y, opened);
    tap(find("ImgBtn_Close", scene->getGetCoinFrame()));
    frames(60);
    ASSERT_FALSE(shown(scene->getGetCoinFrame()));
    turnWheel(-3.f);
    EXPECT_NEAR(table->getContentOffset().y, opened + 3 * engine::ScrollView::WheelStep, 1.f);
}

TEST_F(MainList, AStarBoxAndItsCoinsLandTogetherAndTheDatabaseSaysItIsClaimed)
{
    rememberSong(0);
    ASSERT_EQ(launch(kToList, seedSixCountryStars), 0);
    const std::string db = LocalDataManager::getInstance().getDatabasePath();
    const auto claimFirstBox = [this] {
        auto* country = dynamic_cast<SongDataCell*>(running<MainScene>()->getTableView()->cellAtIndex(0));
        tap(find("Img_Box1", country->getRowRoot()));
        if (!country->getBoxPopup()) return false;
        frames(30);
        tap(find("ImgBtn_Claim", country->getBoxPopup()));
        return true;
    };
    // The box's row refused: its coins do not land either, and the box stays to be claimed.
    tests::sqliteShell(db, "create trigger refuse before insert on StarBoxRecord begin select raise(abort, 'full'); end;");
    ASSERT_TRUE(claimFirstBox());
    EXPECT_EQ(tests::sqliteShell(db, "select Coin from UserRecord; select count(*) from StarBoxRecord;"), "10\n0\n");
    EXPECT_EQ(LocalDataManager::getInstance().getUserStringValue("star_box_progress", "10&10&10"), "10&10&10");

    tests::sqliteShell(db, "drop trigger refuse;");
    m_runner.reset();
    ASSERT_EQ(launch(kToList), 0);
    ASSERT_TRUE(claimFirstBox());
    EXPECT_EQ(tests::sqliteShell(db, "select Coin from UserRecord; select CountryId, Box from StarBoxRecord;"), "25\n1|0\n");
    // A kill before the preference followed: the database still says the box is claimed.
    LocalDataManager::getInstance().setUserStringValue("star_box_progress", "10&10&10");
    m_runner.reset();
    ASSERT_EQ(launch(kToList), 0);
    EXPECT_FALSE(claimFirstBox());
    EXPECT_EQ(tests::sqliteShell(db, "select Coin from UserRecord;"), "25\n");
}

TEST_F(MainList, BoxClaimsByVideoPayThreeTimesAndStoreEveryCountrysBoxes)
{
    struct Case {
        const char* stored; // "star_box_progress" before the claim
        int paid;
        const char* after;
    };
    const Case cases[] = {
        // Box 2 of country 3: only the eighth value changes.
        {"10&10&10&20&20&20&30&30&30&40&40&40", 60, "10&10&10&20&20&20&30&31&30&40&40&40"},
        // A short text: every missing slot is a closed box of its own country.
        {"11&10&10&20&20&20", 60, "11&10&10&20&20&20&30&31&30&40&40&40"},
        {"11&10", 60, "11&10&10&20&20&20&30&31&30&40&40&40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        freshData("data" + std::to_string(std::string(c.stored).size()));
        ASSERT_EQ(launch(kToList), 0);
        LocalDataManager::getInstance().setUserStringValue("star_box_progress", c.stored);
        MainScene* scene = running<MainScene>();
        int paid = 0;
        SongDataCell* cell = SongDataCell::create();
        cell->initCell(scene, 3, scene->getTableView(), [&paid](int amount, int, std::function<void()> done) {
            paid = amount;
            done();
        });
        scene->addChild(cell);
        cell->onBoxClick(1);
        ASSERT_NE(cell->getBoxPopup(), nullptr);
        cell->onRewardAdViewCallback2();
        EXPECT_EQ(paid, c.paid);
        EXPECT_EQ(cell->getBoxPopup(), nullptr);
        EXPECT_EQ(LocalDataManager::getInstance().getUserStringValue("star_box_progress", ""), c.after);
        m_runner.reset();
    }
}

// Each box opens at its own country stars (6, 15, 24) and only offers its hint one star short.
TEST_F(MainList, EachStarBoxOpensAtExactlyItsStars)
{
    for (const int stars : {5, 6, 14, 15, 23, 24}) {
        SCOPED_TRACE(stars);
        freshData("stars" + std::to_string(stars));
        // The one-time star unlock has run: no pop-up over the row.
        preferences("{\"novice_step\": 2, \"last_play_song_idx\": 0, \"is_first_star_unlock\": true}");
        ASSERT_EQ(launch(kToList,
                         [stars] {
                             // First-country songs: 10001, then ids 50 on.
                             for (int left = stars, id = 10001; left > 0; left -= 3, id = id == 10001 ? 50 : id + 1)
                                 seedPlayed(id, std::min(left, 3));
                         }),
                  0);
        auto* country = dynamic_cast<SongDataCell*>(running<MainScene>()->getTableView()->cellAtIndex(0));
        ASSERT_NE(country, nullptr);
        EXPECT_EQ(find("Text_StarNum", country->getRowRoot())->getAutomationText(), std::to_string(stars) + "/90");
        for (int box = 0; box < 3; ++box) {
            const bool opens = stars >= std::array{6, 15, 24}[static_cast<size_t>(box)];
            tap(find("Img_Box" + std::to_string(box + 1), country->getRowRoot()));
            EXPECT_EQ(country->getBoxPopup() != nullptr, opens) << "box " << box + 1;
            EXPECT_EQ(shown(find("Img_BoxTip" + std::to_string(box + 1), country->getRowRoot())), !opens) << "box " << box + 1;
            if (!opens) continue;
            // Closed again without a claim, so the next box can be tapped.
            country->onGetCoinActionDone();
            frames(2);
        }
        m_runner.reset();
    }
}

TEST_F(MainList, CountryBarPlacesTheBoxesAtTheirThresholds)
{
    const int cases[][2] = {{0, 0}, {5, 3}, {6, 14}, {14, 45}, {15, 56}, {23, 89}, {24, 100}, {90, 100}};
    for (const auto& c : cases) EXPECT_EQ(SongDataCell::countryProgressPercent(c[0]), c[1]) << c[0];
}

TEST_F(MainList, StarsAlreadyEarnedUnlockTheirSongsOnce)
{
    // Four songs played to 12 stars: the one-time pass unlocks songs 5 (7 stars) and 10 (12).
    rememberSong(1);
    ASSERT_EQ(launch(kToList,
                     [] {
                         seedPlayed(10001, 3);
                         seedPlayed(50, 3);
                         seedPlayed(51, 3);
                         seedPlayed(52, 3);
                     }),
              0);
    const auto listed = running<MainScene>()->getStarUnlockSongs();
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].SongIdx, 10);
    EXPECT_EQ(listed[1].SongIdx, 5);
    EXPECT_TRUE(LocalDataManager::getInstance().loadSongRecordById(53).IsUnlock);
    EXPECT_TRUE(LocalDataManager::getInstance().loadSongRecordById(58).IsUnlock);
    EXPECT_TRUE(LocalDataManager::getInstance().getUserBoolValue("is_first_star_unlock", false));

    // The back key closes the pop-up as its OK does, and leaves the list where it is.
    ASSERT_TRUE(shown(find("btn_ok")));
    engine::InputQueue::getInstance().push(engine::KeyEvent{engine::KeyCode::Escape, true, 0.0});
    engine::InputQueue::getInstance().push(engine::KeyEvent{engine::KeyCode::Escape, false, 0.0});
    frames(60);
    EXPECT_FALSE(shown(find("btn_ok")));
    EXPECT_NE(running<MainScene>(), nullptr);

    // Coming home again lists nothing more.
    engine::Director::getInstance().replaceScene(MainScene::createScene());
    frames(3);
    EXPECT_TRUE(running<MainScene>()->getStarUnlockSongs().empty());
}

TEST_F(MainList, AStarSongWithEnoughStarsWaitsForItsUnlockWithoutAnOffer)
{
    // The one-time pass has run before: song 5 (7 stars) is within reach of 12 but still locked.
    preferences(R"({"novice_step": 2, "last_play_song_idx": 5, "is_first_star_unlock": true})");
    ASSERT_EQ(launch(kToList,
                     [] {
                         for (int songId : {10001, 50, 51, 52}) seedPlayed(songId, 3);
                     }),
              0);
    ASSERT_NE(row(5), nullptr);
    engine::Node* root = row(5)->getRowRoot();
    for (const char* name : {"Img_Unlock_Bg", "ImgBtn_Play", "ImgBtn_Coin", "ImgBtn_AD", "ImgBtn_Like"})
        EXPECT_FALSE(shown(find(name, root))) << name;
    EXPECT_TRUE(running<MainScene>()->getStarUnlockSongs().empty());
}

TEST_F(MainList, SignInIsNotOfferedOnTheFirstArrival)
{
    ASSERT_EQ(launch(kToList), 0);
    MainScene* scene = running<MainScene>();
    EXPECT_FALSE(melodrift::GDataManager::getInstance().getCheckSign());
    EXPECT_FALSE(scene->showSignLayer());
}

} // namespace
