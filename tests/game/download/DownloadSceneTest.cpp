// The download screen against the real content server on 127.0.0.1: what it fetches, what the
// bar shows, when the error panel comes, what Retry and Return do, and that downloads which
// outlive the screen reach nothing.
#include "game/download/DownloadScene.h"

#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/input/InputQueue.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeSearch.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/TouchCover.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/GDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/JsonManager.h"
#include "game/gameplay/GameScene.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/LocalDataManager.h"
#include "tests/game/ScreenSandbox.h"
#include "tests/game/sdk/RecordingBridge.h"
#include "tests/support/ContentServerProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/FreePort.h"
#include "tests/support/SineMp3.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using tests::freePort;
using tests::writeFile;

namespace fs = std::filesystem;
using melodrift::DownloadScene;
using melodrift::HttpManager;

// Every frame advances the game by this fixed step, whatever the real time spent, so 60 frames are
// one second of game time.
constexpr float Frame = 1.f / 60.f;
// One tile in each lane, the last at 2500 ms. The two seconds of music made in SetUp are close
// enough to that to be accepted; the case that adds a tile at 60000 ms is not.
const char* const kChart = "Time,SubTime,Hold,Lane1,Lane2,Lane3,Lane4\n"
                           "1000,0,0,1,0,0,0\n1500,0,0,0,1,0,0\n2000,0,0,0,0,1,0\n2500,0,0,0,0,0,1\n";
// What a misconfigured server or proxy answers with a 200.
const char* const kGarbage = "<html>\n<body>Service moved</body>\n</html>\n";

// The slash is added here, so path comes without one. An empty path leaves a base URL that ends in
// the slash.
std::string localUrl(int port, const std::string& path = "") { return "http://127.0.0.1:" + std::to_string(port) + "/" + path; }

// Gives each test a catalogue of five songs, a folder for a server to serve and counters fed from
// the log. A test starts a server on m_serverRoot, names its port through useServer, calls open
// and then lets runUntil drive frames until a screen or panel is up. The order matters: the URLs
// have to be set before open, because the scene builds its queue from them.
class DownloadSceneTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        engine::Director& director = engine::Director::getInstance();
        director.reset();
        director.setFrameSize({720.f, 1280.f});
        // The sandbox has to exist before the catalogue is written into it, and the catalogue
        // before loadAllSongs reads it.
        m_sandbox = std::make_unique<tests::ScreenSandbox>();

        // Songs 1 to 3 ship with the game; 4 and 5 come from the server.
        m_sandbox->write("SongList.csv", "SongIdx,SongId,SongName,AuthorName,UnlockType,UnlockValue,TileFile,MusicFile,"
                                         "Tempo,SpeedAdjust,CountryId,IsEncrypt\n"
                                         "1,10001,One,Melodrift,1,0,chart_1,song_1,60,0,1,0\n"
                                         "2,10002,Two,Melodrift,1,0,chart_2,song_2,60,0,1,0\n"
                                         "3,10003,Three,Melodrift,1,0,chart_3,song_3,60,0,1,0\n"
                                         "4,10004,Four,Melodrift,1,0,chart_4,song_4,60,0,1,0\n"
                                         "5,10005,Five,Melodrift,1,0,chart_5,song_5,60,0,1,0\n");
        melodrift::SongDataManager::getInstance().loadAllSongs();
        tests::SineTone tone;
        tone.seconds = 2.0;
        m_mp3 = tests::encodeSineMp3(tone);
        serve("Tiles/chart_4.csv", kChart);
        serve("Songs/song_4.mp3", std::string(m_mp3.begin(), m_mp3.end()));

        HttpManager::getInstance().init();
        // The counters depend on the wording of two log lines, so changing that wording breaks the
        // tests that wait for them. m_onLog runs after the counting and lets a test change the
        // served files at the very moment a transfer fails.
        engine::Log::setObserver([this](engine::LogLevel, const std::string& line) {
            if (line.find("Vantor onTaskError") != std::string::npos) ++m_taskErrors;
            if (line.find("Vantor buffstring") != std::string::npos) ++m_probeAnswers;
            if (m_onLog) m_onLog(line);
        });
    }

    void TearDown() override
    {
        // The observer captures this fixture, so it goes first; the resets below may still write
        // to the log.
        engine::Log::setObserver(nullptr);
        engine::Director::getInstance().reset();
        // Drops callbacks and any download still running before the folders go.
        HttpManager::getInstance().init();
        // A test may switch the player's language; the tests after it expect English.
        auto& local = melodrift::LocalDataManager::getInstance();
        melodrift::UserData user = local.getCurUserData();
        user.LanguageId = 0;
        local.setCurUserData(user);
        melodrift::GDataManager::getInstance().setStringFile("Strings_en.json");
        melodrift::JsonManager::getInstance().loadLanguageStrings();
        // The folders go last, after the downloads are dropped and the language is back in place.
        m_sandbox.reset();
    }

    void serve(const std::string& path, const std::string& bytes) const { writeFile(m_serverRoot.path() + "/" + path, bytes); }
    // Content and time probe have separate ports, so a test can have one of them slow or down
    // while the other answers.
    void useServer(int port, int timePort)
    {
        HttpManager::getInstance().setContentBaseUrl(localUrl(port));
        HttpManager::getInstance().setTimeStampUrl(localUrl(timePort, "time"));
    }
    std::string chartPath() const { return m_sandbox->writable() + "Tiles/chart_4.csv"; }
    std::string musicPath() const { return m_sandbox->writable() + "Songs/song_4.mp3"; }

    // The song index has to be set before createScene, which works from the current song. m_scene
    // holds a reference, so the returned pointer stays good after the director has moved on to
    // GameScene. A test that checks whether the screen is released must clear m_scene itself.
    DownloadScene* open(int songIdx)
    {
        melodrift::SongDataManager::getInstance().setCurSongIdx(songIdx);
        m_scene = DownloadScene::createScene(melodrift::DownFileSong);
        engine::Director::getInstance().runWithScene(m_scene.get());
        // One frame lets the director take up the scene, so that shown can find its nodes straight
        // away.
        frames(1);
        return m_scene.get();
    }

    static void frames(int count)
    {
        for (int i = 0; i < count; ++i) engine::Director::getInstance().mainLoop(Frame);
    }
    // Frames at 60 per second of game time, with a little real time for the network between
    // them, until pred holds or the real limit passes; each frame's state goes to the watcher.
    bool runUntil(const std::function<bool()>& pred, std::chrono::milliseconds limit = std::chrono::seconds(5))
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        // The condition is tested before the first frame, so one that already holds runs no frame
        // at all. The watcher is called before the next test of the condition and therefore also
        // sees the frame that fulfils it.
        while (!pred()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            frames(1);
            if (m_watch) m_watch();
            // A frame is worth about 16.7 ms to the game but may take little more than this 1 ms
            // in reality. Waits counted in game time, such as the creep of the bar, thus pass much
            // faster than the network's real delays.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    static engine::Node* shown(const std::string& name)
    {
        // The search starts at the running scene and not at m_scene, so nodes of the download
        // screen are no longer found once another screen has replaced it.
        engine::Node* root = engine::Director::getInstance().getRunningScene();
        return root ? engine::seekShownNodeByName(root, name) : nullptr;
    }
    // All three are needed: the Return button is also up while files are coming, so on its own it
    // says nothing about the panel.
    static bool panelShown() { return shown("Node_Info") && shown("ImgBtn_Retry") && shown("ImgBtn_Return"); }
    static bool running(const std::string& className)
    {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        return scene && scene->getClassName() == className;
    }
    // Sends a press and a release with the same touch id at the middle of the node, then runs the
    // frame that handles them. A missing node ends only this helper, since ASSERT_NE returns from
    // the function it stands in; the calling test goes on with the failure recorded.
    static void tapNode(const std::string& name)
    {
        engine::Node* node = shown(name);
        ASSERT_NE(node, nullptr) << name;
        const engine::Size size = node->getContentSize();
        const engine::Vec2 at = node->convertToWorldSpace({size.width * 0.5f, size.height * 0.5f});
        engine::InputQueue::getInstance().push(engine::TouchEvent{engine::TouchPhase::Began, 1, at, 0.0});
        engine::InputQueue::getInstance().push(engine::TouchEvent{engine::TouchPhase::Ended, 1, at, 0.0});
        frames(1);
    }
    // Playing means the start tile starts the music.
    static void expectPlays()
    {
        auto* game = dynamic_cast<melodrift::GameScene*>(engine::Director::getInstance().getRunningScene());
        ASSERT_NE(game, nullptr);
        EXPECT_GT(game->getSong().TileCount, 0);
        ASSERT_FALSE(game->getTileRows().empty() || game->getTileRows().front().empty());
        const melodrift::TileNode& start = *game->getTileRows().front().front();
        // The tap is aimed at the middle of the tile across the screen, but at the height of the
        // pitch line and not at the tile's own centre.
        const engine::Vec2 at(start.getPositionX() + start.getContentSize().width * 0.5f,
                              melodrift::GameManager::getInstance().getPitchLineY());
        engine::InputQueue::getInstance().push(engine::TouchEvent{engine::TouchPhase::Began, 7, at, 0.0});
        engine::InputQueue::getInstance().push(engine::TouchEvent{engine::TouchPhase::Ended, 7, at, 0.0});
        frames(3);
        // A negative id would mean that no music had been started.
        EXPECT_GE(game->getMusicId(), 0);
    }
    // No transfer ever leaves its temporary file behind once it has ended.
    void expectNoTemporaryFiles() const
    {
        for (const auto& entry : fs::recursive_directory_iterator(m_sandbox->writable()))
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
    }

    std::unique_ptr<tests::ScreenSandbox> m_sandbox;
    tests::TempDir m_serverRoot;
    std::vector<unsigned char> m_mp3;
    engine::RefPtr<DownloadScene> m_scene;
    // Called by runUntil and not by frames, so frames that a test runs directly go unwatched.
    std::function<void()> m_watch;
    std::function<void(const std::string&)> m_onLog;
    // Counts over the whole test, not per opened screen. A test with several rounds has to set it
    // back to 0 itself.
    int m_taskErrors = 0;
    int m_probeAnswers = 0;
};

TEST_F(DownloadSceneTest, SongNotOnDiskFetchesChartThenMusicBehindTheBarAndPlays)
{
    // Slow enough that the music arrives in several pieces.
    tests::ContentServerProcess server(m_serverRoot.path(), {"--rate", "40000"});
    ASSERT_GT(server.port(), 0);
    useServer(server.port(), server.port());
    DownloadScene* scene = open(4);

    // Both files are missing, so both are queued. The chart has to come first because the music is
    // judged by it, both for its size limit and for its length.
    ASSERT_EQ(scene->getDownloadQueue().size(), 2u);
    EXPECT_EQ(scene->getDownloadQueue()[0].url, server.url("Tiles/chart_4.csv"));
    EXPECT_EQ(scene->getDownloadQueue()[0].storagePath, chartPath());
    EXPECT_EQ(scene->getDownloadQueue()[0].fileType, melodrift::DownFileTile);
    EXPECT_EQ(scene->getDownloadQueue()[1].url, server.url("Songs/song_4.mp3"));
    EXPECT_EQ(scene->getDownloadQueue()[1].storagePath, musicPath());
    EXPECT_EQ(scene->getDownloadQueue()[1].fileType, melodrift::DownFileMusic);
    EXPECT_FALSE(shown("ImgBtn_Retry") || shown("Node_Info"));
    EXPECT_TRUE(shown("ImgBtn_Return")) << "a way out while the files come";

    auto* bar = dynamic_cast<engine::LoadingBar*>(shown("LoadingBar"));
    ASSERT_NE(bar, nullptr);
    std::vector<float> shownPercents;
    // Recording stops when GameScene takes over, so the last value is the one the player saw last
    // on this screen. The bar itself is kept alive by m_scene.
    m_watch = [&] {
        if (running("DownloadScene")) shownPercents.push_back(bar->getPercent());
    };
    ASSERT_TRUE(runUntil([] { return running("GameScene"); }));

    // The chart fills the first half, the music the rest.
    EXPECT_TRUE(std::is_sorted(shownPercents.begin(), shownPercents.end()));
    // With two files each is worth 100 / 2 = 50. Exactly 50 is the moment the chart is done, and a
    // value between 50 and 100 shows the bar moving while the music is still arriving.
    EXPECT_NE(std::find(shownPercents.begin(), shownPercents.end(), 50.f), shownPercents.end());
    EXPECT_TRUE(std::any_of(shownPercents.begin(), shownPercents.end(), [](float p) { return p > 50.f && p < 100.f; }));
    EXPECT_EQ(shownPercents.back(), 100.f);
    EXPECT_EQ(fs::file_size(musicPath()), m_mp3.size());
    EXPECT_TRUE(fs::exists(chartPath()));
    EXPECT_EQ(m_taskErrors, 0);
    expectNoTemporaryFiles();
    expectPlays();
}

TEST_F(DownloadSceneTest, OnlyTheMissingMusicIsFetchedAndTheBarFollowsItsPercent)
{
    // Put where the game keeps its downloads, so the chart counts as present and only the music is
    // queued.
    writeFile(chartPath(), kChart);
    tests::ContentServerProcess server(m_serverRoot.path(), {"--rate", "40000"});
    ASSERT_GT(server.port(), 0);
    useServer(server.port(), server.port());
    DownloadScene* scene = open(4);
    ASSERT_EQ(scene->getDownloadQueue().size(), 1u);
    EXPECT_EQ(scene->getDownloadQueue()[0].fileType, melodrift::DownFileMusic);

    // The whole share of the single file: a percent above a half before it is done.
    bool sawMostOfIt = false;
    m_watch = [&] {
        // A queue that is not empty means the music is still on its way, so a value over 50 cannot
        // come from its completion.
        if (running("DownloadScene") && !scene->getDownloadQueue().empty() && scene->getDisplayedProgress() > 50.f)
            sawMostOfIt = true;
    };
    ASSERT_TRUE(runUntil([] { return running("GameScene"); }));
    EXPECT_TRUE(sawMostOfIt);
    EXPECT_EQ(fs::file_size(musicPath()), m_mp3.size());
}

TEST_F(DownloadSceneTest, ServerAndProbeDownShowThePanelAtFiveAndRetryAfterTheServerIsBackPlays)
{
    // This port is remembered so that a server started later can appear at the address the game
    // already uses. The probe gets a port of its own, where no server is started during the test.
    const int port = freePort();
    useServer(port, freePort());
    DownloadScene* scene = open(4);

    // Refused at once, but the panel waits for the bar to creep to 5.
    ASSERT_TRUE(runUntil([&] { return m_taskErrors == 1; }));
    // Below any real progress, so the check for 5 fails if no value was ever recorded.
    float progressWhenShown = -1.f;
    // Progress is read inside the condition, on the first frame that has the panel up, before a
    // further frame could change it.
    ASSERT_TRUE(runUntil([&] {
        if (panelShown()) progressWhenShown = scene->getDisplayedProgress();
        return panelShown();
    }));
    EXPECT_GE(progressWhenShown, 5.f);
    // Two steps of 1/60 allow about 0.033, so the panel has to come between 5 and 5.033, on
    // practically the first frame that reaches 5.
    EXPECT_LT(progressWhenShown, 5.f + 2 * Frame);
    EXPECT_EQ(m_probeAnswers, 0);
    // The bar stands still while the panel is up.
    frames(60);
    EXPECT_FLOAT_EQ(scene->getDisplayedProgress(), progressWhenShown);

    tests::ContentServerProcess server(m_serverRoot.path(), {"--port", std::to_string(port)});
    ASSERT_EQ(server.port(), port);
    tapNode("ImgBtn_Retry");
    EXPECT_FALSE(shown("Node_Info") || shown("ImgBtn_Retry"));
    EXPECT_TRUE(shown("ImgBtn_Return"));
    // Retry starts the bar afresh: after the single frame that tapNode runs it stands below 1,
    // where it stood above 5 before.
    EXPECT_LT(scene->getDisplayedProgress(), 1.f);
    ASSERT_TRUE(runUntil([] { return running("GameScene"); }));
    EXPECT_TRUE(fs::exists(chartPath()) && fs::exists(musicPath()));
    expectPlays();
}

TEST_F(DownloadSceneTest, UnderABannerTheErrorPanelClearsTheBarAndSaysOnlyTheError)
{
    auto bridge = std::make_unique<tests::RecordingBridge>();
    // The bridge answers for the platform that a banner is loaded and 112 high, which is the room
    // the panel has to leave.
    bridge->answers["isBannerLoaded"] = true;
    bridge->answers["getBannerAdHeightWithScale"] = 112.f;
    melodrift::JavaBridge::setInstance(std::move(bridge));
    melodrift::SdkTools::getInstance().setIsSupportAdDevice(true);
    useServer(freePort(), freePort());
    melodrift::JsonManager& strings = melodrift::JsonManager::getInstance();
    strings.loadLanguageConfig();
    for (int language : {0, 8}) {
        SCOPED_TRACE(language);
        auto& local = melodrift::LocalDataManager::getInstance();
        melodrift::UserData user = local.getCurUserData();
        user.LanguageId = language;
        local.setCurUserData(user);
        // The language has to be saved first, since the file name is looked up for the current
        // user, and the name has to be set before loadLanguageStrings reads that file.
        melodrift::GDataManager::getInstance().setStringFile(strings.getCurStringFileName());
        strings.loadLanguageStrings();
        open(4);
        // A caption is a picture or a text depending on the language, so either name will do here.
        ASSERT_TRUE(shown("Text_Content") || shown("Img_Content"));
        ASSERT_TRUE(runUntil([] { return panelShown(); }));
        // The panel says what went wrong; "downloading, please wait" and "loading" no longer hold.
        for (const char* name : {"Text_Content", "Img_Content", "Text_Loading", "Img_Loading"})
            EXPECT_EQ(shown(name), nullptr) << name;
        // Retry keeps the room above the bar that it has without a banner.
        const engine::Rect retry = engine::worldBox(shown("ImgBtn_Retry"));
        // World y grows upwards, so this is the gap from the top edge of the bar to the bottom
        // edge of Retry. The panel's background must in turn begin no lower than the top edge of
        // Retry.
        EXPECT_GE(retry.getMinY() - engine::worldBox(shown("LoadingBar")).getMaxY(), 100.f);
        EXPECT_GE(engine::worldBox(shown("Img_InfoBg")).getMinY(), retry.getMaxY());

        tapNode("ImgBtn_Retry");
        // Files are being fetched again, so the captions that the panel had displaced must return.
        EXPECT_TRUE(shown("Text_Content") || shown("Img_Content"));
        EXPECT_TRUE(shown("Text_Loading") || shown("Img_Loading"));
    }
    // TearDown puts back the language but neither the ad flag nor the bridge, so both are undone
    // here, before they can move the layout in later tests.
    melodrift::SdkTools::getInstance().setIsSupportAdDevice(false);
    melodrift::JavaBridge::setInstance(nullptr);
}

TEST_F(DownloadSceneTest, FirstFailureWithTheProbeUpIsRetriedSilently)
{
    // The chart is not there at the first try; the slow probe gives it time to appear.
    const std::string chart = m_serverRoot.path() + "/Tiles/chart_4.csv";
    fs::remove(chart);
    // The chart appears as soon as the first failure is logged. The probe answers 300 ms late, so
    // the file is in place before that answer sets off the second try.
    m_onLog = [&](const std::string& line) {
        if (line.find("Vantor onTaskError") != std::string::npos) writeFile(chart, kChart);
    };
    tests::ContentServerProcess server(m_serverRoot.path());
    tests::ContentServerProcess timeServer(m_serverRoot.path(), {"--delay-ms", "300"});
    ASSERT_GT(server.port(), 0);
    ASSERT_GT(timeServer.port(), 0);
    useServer(server.port(), timeServer.port());
    open(4);

    bool panelEverShown = false;
    // Checked on every frame, because a panel that came up briefly and went away again would not
    // be seen at the end.
    m_watch = [&] { panelEverShown = panelEverShown || panelShown(); };
    ASSERT_TRUE(runUntil([] { return running("GameScene"); }));
    EXPECT_FALSE(panelEverShown);
    // One failure and one probe answer together mean exactly one retry, and that it succeeded for
    // both files.
    EXPECT_EQ(m_taskErrors, 1);
    EXPECT_EQ(m_probeAnswers, 1);
}

TEST_F(DownloadSceneTest, RubbishAnsweredWithA200IsRefusedBeforeItTakesItsPlace)
{
    // chartRefused says which file is the bad one. When it is false the chart is accepted and
    // kept, and the music is refused.
    struct Case {
        const char* what;
        std::string chart;
        std::string music;
        bool chartRefused;
    };
    // 300 KiB from a linear congruential generator with a fixed seed, so every run serves the same
    // bytes. Unsigned overflow wraps by definition, and the shift by 16 passes over the low bits,
    // which repeat soonest in such a generator.
    std::string noise(300 * 1024, '\0');
    unsigned state = 7;
    for (char& byte : noise) byte = static_cast<char>((state = state * 1103515245u + 12345u) >> 16);
    const std::string good(m_mp3.begin(), m_mp3.end());
    // Every case pairs one bad file with one that would pass, so a refusal can be put down to a
    // single cause.
    const Case cases[] = {
        {"an error page as the chart", kGarbage, good, true},
        {"a chart of garbage numbers", "Time,SubTime,Hold,Lane1,Lane2,Lane3,Lane4\n1000,0,0,1,0,0,0\n9e300,0,0,0,1,0,0\n", good,
         true},
        {"a chart going back in time", "Time,SubTime,Hold,Lane1,Lane2,Lane3,Lane4\n2000,0,0,1,0,0,0\n1000,0,0,0,1,0,0\n", good,
         true},
        {"a tile held for days", "Time,SubTime,Hold,Lane1,Lane2,Lane3,Lane4\n1000,0,900000000,1,0,0,0\n", good, true},
        {"random bytes as the music", kChart, noise, false},
        {"music far shorter than its chart", std::string(kChart) + "60000,0,0,1,0,0,0\n", good, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both local copies go before each round. A chart accepted in an earlier round would
        // otherwise be used from disk, and the one served now never fetched.
        fs::remove(chartPath());
        fs::remove(musicPath());
        serve("Tiles/chart_4.csv", c.chart);
        serve("Songs/song_4.mp3", c.music);
        tests::ContentServerProcess server(m_serverRoot.path());
        ASSERT_GT(server.port(), 0);
        useServer(server.port(), server.port());
        DownloadScene* scene = open(4);
        ASSERT_TRUE(runUntil([] { return panelShown(); }));
        EXPECT_TRUE(running("DownloadScene"));
        // Tried twice (once more after the probe found the network up), kept neither time.
        EXPECT_EQ(m_taskErrors, 2);
        // The counter belongs to the fixture and would otherwise run on into the next case.
        m_taskErrors = 0;
        const bool chartBad = c.chartRefused;
        EXPECT_EQ(fs::exists(chartPath()), !chartBad);
        EXPECT_FALSE(fs::exists(musicPath()));
        ASSERT_FALSE(scene->getDownloadQueue().empty());
        // A refused file stays at the head of the queue, ready for Retry. The music can only be
        // there once the chart has been stored and taken off.
        EXPECT_EQ(scene->getDownloadQueue()[0].fileType, chartBad ? melodrift::DownFileTile : melodrift::DownFileMusic);
        expectNoTemporaryFiles();
    }

    // Served right, the song comes and plays.
    fs::remove(chartPath());
    serve("Tiles/chart_4.csv", kChart);
    serve("Songs/song_4.mp3", good);
    tests::ContentServerProcess server(m_serverRoot.path());
    useServer(server.port(), server.port());
    open(4);
    ASSERT_TRUE(runUntil([] { return running("GameScene"); }));
    expectPlays();
}

TEST_F(DownloadSceneTest, MusicOverItsSizeLimitIsCutOffAndRefused)
{
    // The limit follows the chart: 2.5 s of song and a minute at 320 kbit/s, some 2.5 MB.
    writeFile(chartPath(), kChart);
    // It starts as a proper MP3, and the zeros push it over the limit: 62.5 s at 40,000 bytes a
    // second make 2,500,000 bytes, against 3,145,728 bytes of zeros alone.
    const std::string huge = std::string(m_mp3.begin(), m_mp3.end()) + std::string(3 * 1024 * 1024, '\0');
    serve("Songs/song_4.mp3", huge);
    tests::ContentServerProcess server(m_serverRoot.path());
    ASSERT_GT(server.port(), 0);
    useServer(server.port(), server.port());
    open(4);
    std::string reason;
    m_onLog = [&](const std::string& line) {
        if (line.find("Vantor onTaskError") != std::string::npos) reason = line;
    };
    ASSERT_TRUE(runUntil([] { return panelShown(); }));
    // The panel looks the same for every failure, so the code in the log line is what ties this
    // one to the size limit.
    EXPECT_NE(reason.find("errorCode:5"), std::string::npos) << reason;
    EXPECT_FALSE(fs::exists(musicPath()));
    expectNoTemporaryFiles();
}

TEST_F(DownloadSceneTest, ReturnMidDownloadGoesToTheListAndTheLateFileReachesNoScreen)
{
    tests::ContentServerProcess server(m_serverRoot.path(), {"--rate", "40000"});
    ASSERT_GT(server.port(), 0);
    useServer(server.port(), server.port());
    DownloadScene* scene = open(4);
    // One entry left means that the chart is done and the music is the file in transit.
    ASSERT_TRUE(runUntil([&] { return scene->getDownloadQueue().size() == 1; }));

    // A weak reference does not keep the scene alive, so it turns null only when nobody holds the
    // screen any more, the running download included.
    const engine::WeakRef<DownloadScene> gone(scene);
    tapNode("ImgBtn_Return");
    // The fixture's own reference has to go as well, or the scene would outlive the change of
    // screen.
    m_scene = nullptr;
    frames(2);
    EXPECT_TRUE(running("MainScene"));
    EXPECT_EQ(gone.get(), nullptr);

    // The music still arrives whole, under its real name, and nothing reacts to it.
    ASSERT_TRUE(runUntil([&] { return fs::exists(musicPath()); }));
    frames(10);
    EXPECT_TRUE(running("MainScene"));
    EXPECT_EQ(fs::file_size(musicPath()), m_mp3.size());
}

TEST_F(DownloadSceneTest, ATimeProbeAnsweringAfterReturnStartsNothing)
{
    const std::string music = m_serverRoot.path() + "/Songs/song_4.mp3";
    writeFile(chartPath(), kChart);
    // With the chart on disk and no music on the server, the single request fails and sets off the
    // slow probe.
    fs::remove(music);
    // Were the probe's retry to run for the gone screen, this would let it succeed.
    m_onLog = [&](const std::string& line) {
        if (line.find("Vantor onTaskError") != std::string::npos) writeFile(music, std::string(m_mp3.begin(), m_mp3.end()));
    };
    tests::ContentServerProcess server(m_serverRoot.path());
    tests::ContentServerProcess timeServer(m_serverRoot.path(), {"--delay-ms", "300"});
    ASSERT_GT(server.port(), 0);
    ASSERT_GT(timeServer.port(), 0);
    useServer(server.port(), timeServer.port());
    DownloadScene* scene = open(4);
    ASSERT_TRUE(runUntil([&] { return m_taskErrors == 1; }));

    // The first failure has just been counted and the probe's answer is up to 300 ms away, so the
    // screen is left while that answer is still pending.
    scene->onReturnBtnClick(nullptr);
    m_scene = nullptr;
    ASSERT_TRUE(runUntil([&] { return m_probeAnswers == 1; }));
    // The condition never holds, so this waits the full 300 ms. That gives a download wrongly
    // started by the probe time to finish and show up on disk.
    tests::pumpMainThreadUntil([] { return false; }, std::chrono::milliseconds(300));
    frames(5);
    EXPECT_TRUE(running("MainScene"));
    EXPECT_FALSE(fs::exists(musicPath()));
}

TEST_F(DownloadSceneTest, AStalledFileNeverAppearsUnderItsRealNameAndALeftoverIsReplaced)
{
    writeFile(chartPath(), kChart);
    {
        // The server stops partway through the music, so the temporary file appears but the
        // transfer cannot complete.
        tests::ContentServerProcess stalling(m_serverRoot.path(), {"--stall-after", "20000"});
        ASSERT_GT(stalling.port(), 0);
        useServer(stalling.port(), stalling.port());
        open(4);
        ASSERT_TRUE(runUntil([&] { return fs::exists(musicPath() + ".tmp"); }));
        // Half a second of game time in which a file moved to its real name too early would be
        // noticed.
        frames(30);
        EXPECT_FALSE(fs::exists(musicPath()));
        // The stalled transfer has to be dropped before the next part, which writes to the same
        // temporary path and starts a fresh download of the same music.
        engine::Director::getInstance().reset();
        m_scene = nullptr;
        HttpManager::getInstance().init();
    }
    // As after the game was killed mid-download: a partial file beside where the music goes.
    writeFile(musicPath() + ".tmp", std::string(5000, 'x'));
    tests::ContentServerProcess server(m_serverRoot.path());
    ASSERT_GT(server.port(), 0);
    useServer(server.port(), server.port());
    DownloadScene* scene = open(4);
    // The leftover does not count as the music being present, so the file is queued again.
    ASSERT_EQ(scene->getDownloadQueue().size(), 1u);
    ASSERT_TRUE(runUntil([] { return running("GameScene"); }));
    // The leftover holds 5000 bytes of its own, so the exact size shows that the new download
    // replaced it and did not add to it.
    EXPECT_EQ(fs::file_size(musicPath()), m_mp3.size());
    expectNoTemporaryFiles();
}

TEST_F(DownloadSceneTest, SongIndexOutsideTheCatalogueOffersOnlyTheWayBack)
{
    // The catalogue ends at song 5, so no file names can be found for 99 and the queue stays
    // empty.
    DownloadScene* scene = open(99);
    EXPECT_TRUE(scene->getDownloadQueue().empty());
    ASSERT_TRUE(runUntil([] { return panelShown(); }));
    // Retry has nothing to fetch and comes back to the panel.
    tapNode("ImgBtn_Retry");
    EXPECT_FALSE(panelShown());
    ASSERT_TRUE(runUntil([] { return panelShown(); }));
    tapNode("ImgBtn_Return");
    frames(1);
    EXPECT_TRUE(running("MainScene"));
}

TEST_F(DownloadSceneTest, ProgressOfADownloadThisScreenDidNotQueueChangesNothing)
{
    writeFile(chartPath(), kChart);
    writeFile(musicPath(), std::string(m_mp3.begin(), m_mp3.end()));
    // No server is started, because with both files on disk there is nothing to ask for.
    DownloadScene* scene = open(4);
    ASSERT_TRUE(scene->getDownloadQueue().empty());
    // An earlier screen's transfer may still report here; nothing to share it between.
    scene->onDownloadProgress(40);
    scene->onDownloadSuccess("elsewhere");
    EXPECT_TRUE(scene->getDownloadQueue().empty());
    // With everything on disk the screen goes straight on to play.
    ASSERT_TRUE(runUntil([] { return running("GameScene"); }));
}

TEST_F(DownloadSceneTest, ScreenshotsOfTheBarAndOfTheErrorPanel)
{
    engine::Renderer& renderer = engine::Renderer::getInstance();
    // Pixels can be read only from a renderer that really draws, so the offscreen one is started
    // for this test.
    ASSERT_TRUE(renderer.start("offscreen", {720.f, 1280.f}));
    engine::Director::getInstance().setFrameSize({720.f, 1280.f});
    const std::string folder = std::string(MELODRIFT_BUILD_DIR) + "/screenshots/";
    fs::create_directories(folder);
    // The picture is requested before the frame that draws it, then read at the design point
    // converted to frame coordinates. Each call runs a frame, so game time moves on a little with
    // every pixel read.
    const auto pixel = [&](engine::Vec2 design) {
        renderer.requestFrame();
        frames(1);
        const engine::Vec2 at = engine::Director::getInstance().convertDesignPointToFrame(design);
        return renderer.readPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    const auto same = [](engine::Color4B a, engine::Color4B b) { return a.r == b.r && a.g == b.g && a.b == b.b; };

    writeFile(chartPath(), kChart);
    tests::ContentServerProcess server(m_serverRoot.path(), {"--rate", "40000"});
    ASSERT_GT(server.port(), 0);
    useServer(server.port(), server.port());
    DownloadScene* scene = open(4);
    engine::Node* bar = shown("LoadingBar");
    ASSERT_NE(bar, nullptr);
    // A point a third of the way along the bar: track at first, fill once past a third.
    const engine::Vec2 third = bar->convertToWorldSpace({bar->getContentSize().width / 3.f, bar->getContentSize().height / 2.f});
    // Read directly after opening, while the bar is still short of this point, to learn the colour
    // of the empty track.
    const engine::Color4B track = pixel(third);
    // Only the music is queued, so progress covers the whole bar, and 50 lies well past the point
    // at 33.3.
    ASSERT_TRUE(runUntil([&] { return scene->getDisplayedProgress() >= 50.f; }));
    EXPECT_FALSE(same(pixel(third), track));
    EXPECT_TRUE(renderer.saveScreenshot(folder + "download_progress.png"));
    ASSERT_TRUE(runUntil([] { return running("GameScene"); }));

    fs::remove(chartPath());
    fs::remove(musicPath());
    useServer(freePort(), freePort());
    open(4);
    // The point lies in the middle of the 720 wide design, 500 above the origin of the bar's
    // parent. A change of colour there shows that the panel is really drawn and not merely marked
    // as visible.
    const engine::Vec2 panelAt = shown("LoadingBar")->getParent()->convertToWorldSpace({360.f, 0.f}) + engine::Vec2(0.f, 500.f);
    const engine::Color4B before = pixel(panelAt);
    ASSERT_TRUE(runUntil([] { return panelShown(); }));
    EXPECT_FALSE(same(pixel(panelAt), before));
    EXPECT_TRUE(renderer.saveScreenshot(folder + "download_error.png"));
    // TearDown does not touch the renderer, so drawing is switched off again here for the tests
    // that follow.
    renderer.start("none", {720.f, 1280.f});
}

TEST_F(DownloadSceneTest, CaptionsArePicturesInEnglishAndLocalisedTextsOtherwise)
{
    writeFile(chartPath(), kChart);
    // No server is started, so every round ends at the error panel and its own captions can be
    // checked too.
    useServer(freePort(), freePort());
    melodrift::JsonManager& strings = melodrift::JsonManager::getInstance();
    strings.loadLanguageConfig();
    for (int language : {0, 6}) {
        SCOPED_TRACE(language);
        auto& local = melodrift::LocalDataManager::getInstance();
        melodrift::UserData user = local.getCurUserData();
        user.LanguageId = language;
        local.setCurUserData(user);
        melodrift::GDataManager::getInstance().setStringFile(strings.getCurStringFileName());
        strings.loadLanguageStrings();
        DownloadScene* scene = open(4);
        const bool english = language == 0;
        // Comparing with the language checks both directions at once: for language 0 the pictures
        // are shown and the texts hidden, for language 6 the reverse.
        for (const char* name : {"Img_Content", "Img_Loading"}) EXPECT_EQ(shown(name) != nullptr, english) << name;
        for (const char* name : {"Text_Content", "Text_Loading"}) EXPECT_EQ(shown(name) != nullptr, !english) << name;
        if (!english) {
            auto* label = dynamic_cast<engine::Text*>(engine::seekShownNodeByName(scene, "Text_Content"));
            EXPECT_EQ(label->getString(), "Descargando la canción, espera un momento...");
        }
        ASSERT_TRUE(runUntil([] { return panelShown(); }));
        // The panel's own pictures can be judged only now, since in either language they stay
        // hidden until the panel is up.
        EXPECT_EQ(shown("Img_Info") != nullptr, english);
        EXPECT_EQ(shown("Img_Title") != nullptr, english);
    }
}

} // namespace
