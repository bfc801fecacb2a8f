/*
 * Runs automation scripts in two ways and judges what comes of them. In this process the fixture's
 * run() writes the script to a temporary folder and drives TestApp with a DesktopRunner, while
 * PanelScene and TestApp record touches, keys and lifecycle calls into one shared Seen. The later
 * tests start the built program through a shell, where the exit status, the output and the files
 * left behind are the evidence. A script that passes ends with status 0, a failed expectation with
 * 1 and a malformed script with 2. Tests that need a virtual X display skip themselves where none
 * is installed.
 */
#include "desktop/DesktopRunner.h"
#include "tests/support/ContentServerProcess.h"
#include "tests/support/FileText.h"
#include "tests/support/SineMp3.h"
#include "tests/support/TempDir.h"

#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/platform/Application.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/wait.h>
#include <vector>

namespace {

using engine::Vec2;

// Adds nothing to a plain node but the text it reports through getAutomationText(). That is enough
// for expect-text and for the "text" entry of dump-tree, with no font or layout to load.
class TextNode : public engine::Node {
public:
    static TextNode* create(const std::string& text)
    {
        auto* node = new TextNode;
        node->m_text = text;
        // The autorelease pool takes over the new node, so callers never delete it; being added to
        // the scene is what keeps it alive.
        node->autorelease();
        return node;
    }
    std::string getAutomationText() const override { return m_text; }

private:
    std::string m_text;
};

// What the game would see: every touch with its time, every key, the lifecycle calls.
struct Seen {
    // One line per event as "phase id x,y", the position rounded to whole units: press 10 20 3
    // gives "began 3 10,20".
    std::vector<std::string> touches;
    // Filled together with touches, so the same index in both lists means the same event; in
    // seconds.
    std::vector<double> touchTimes;
    std::vector<engine::KeyCode> keys;
    // "launched", then "background at N" and "foreground at N", where N is the engine clock in
    // whole seconds.
    std::vector<std::string> lifecycle;
};

// Holds one specimen for each kind of check: a visible button, a node under an invisible parent, a
// node with text and one that arrives late. Its listeners keep a reference to the Seen given to
// create(), so that object must outlive the scene.
class PanelScene : public engine::Scene {
public:
    static PanelScene* create(Seen& seen)
    {
        auto* scene = createAndInit(new PanelScene);
        scene->build(seen);
        return scene;
    }

private:
    void build(Seen& seen)
    {
        // Spans 50 to 150 both ways, so its centre is (100, 100), the point where hold-node and
        // tap-node are expected to touch.
        auto* button = engine::LayerColor::create({255, 0, 0, 255}, 100, 100);
        button->setName("Button");
        button->setPosition(50, 50);
        addChild(button);

        // Inner is itself left visible and just its parent is hidden. Expecting Inner to be hidden
        // therefore checks that a node counts as shown only if its ancestors are visible too.
        auto* hidden = engine::Node::create();
        hidden->setVisible(false);
        auto* inner = engine::Node::create();
        inner->setName("Inner");
        hidden->addChild(inner);
        addChild(hidden);

        auto* title = TextNode::create("Hello world");
        title->setName("Title");
        addChild(title);

        // Gives wait-node Later something to wait for: the node is missing for the first 0.5 s,
        // well within the script's limit of 2 s.
        scheduleOnce(
            [this](float) {
                auto* later = engine::Node::create();
                later->setName("Later");
                addChild(later);
            },
            0.5f, "later");

        auto* touches = engine::EventListenerTouchOneByOne::create();
        // Each of the three touch callbacks keeps its own copy of this lambda, so they stay valid
        // after build() returns, and all of them write to the same Seen.
        const auto record = [&seen](const char* phase, engine::Touch* t) {
            // Ample for a phase, an id and two rounded coordinates; snprintf would cut a longer
            // line short rather than write past the end.
            char line[64];
            std::snprintf(line, sizeof line, "%s %d %.0f,%.0f", phase, t->getId(), t->getLocation().x, t->getLocation().y);
            seen.touches.push_back(line);
            seen.touchTimes.push_back(t->getTimestamp());
        };
        touches->onTouchBegan = [record](engine::Touch* t) {
            record("began", t);
            // Claims the touch. A one-by-one listener gets the moved and ended events just for
            // touches it has claimed here.
            return true;
        };
        touches->onTouchMoved = [record](engine::Touch* t) { record("moved", t); };
        touches->onTouchEnded = [record](engine::Touch* t) { record("ended", t); };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);

        auto* keys = engine::EventListenerKeyboard::create();
        keys->onKeyPressed = [&seen](engine::KeyCode code) { seen.keys.push_back(code); };
        engine::Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
    }
};

// The application under the runner: launching it starts PanelScene, and the background and
// foreground calls note the engine clock, from which the test works out how long the app was away.
class TestApp : public engine::Application {
public:
    explicit TestApp(Seen& seen) : m_seen(seen) {}
    bool applicationDidFinishLaunching() override
    {
        m_seen.lifecycle.push_back("launched");
        engine::Director::getInstance().runWithScene(PanelScene::create(m_seen));
        return true;
    }
    void applicationDidEnterBackground() override
    {
        m_seen.lifecycle.push_back("background at " + std::to_string(std::lround(engine::Clock::getInstance().now())));
    }
    void applicationWillEnterForeground() override
    {
        m_seen.lifecycle.push_back("foreground at " + std::to_string(std::lround(engine::Clock::getInstance().now())));
    }

private:
    Seen& m_seen;
};

// Keeps what outlives a single run: the folder with the script, the data and the log, and the
// records. A test may call run() repeatedly; the same data folder is then used again, and seen
// goes on growing until the test empties it.
class AutomationRun : public ::testing::Test {
protected:
    // Runs the script headless in this process against PanelScene; the exit status.
    int run(const std::string& script)
    {
        const std::string path = m_dir.path() + "/script.txt";
        engine::FileUtils::getInstance().writeStringToFile(script, path);
        desktop::CommandLine options;
        options.headless = true;
        options.scriptFile = path;
        options.dataDir = m_dir.path() + "/data";
        // Starts the engine clock at 1000 s, which makes the times in the lifecycle records
        // predictable.
        options.now = 1000.0;
        // Nothing hands the app to the runner, which reaches it through the Application base, so
        // it has to exist before launch(). Being declared first, it is also destroyed after the
        // runner.
        TestApp app(seen);
        desktop::DesktopRunner runner(options);
        // A value here means that the runner refuses to start, and it becomes the exit status. A
        // malformed script ends at this point with 2, before launch() has called the app.
        if (const auto failed = runner.setUp()) return *failed;
        // The fatal ASSERT form contains a bare return and would not compile in a function that
        // returns int.
        EXPECT_TRUE(runner.launch());
        return runner.run();
    }
    std::string log() const { return engine::FileUtils::getInstance().getStringFromFile(m_dir.path() + "/data/melodrift.log"); }

    tests::TempDir m_dir;
    Seen seen;
};

// Plays one long script, then compares what the scene received, the pixels of the screenshot and
// the dumped node tree with what the script should have caused. Its last line would fail if it
// were reached, so status 0 also shows that quit ends the script.
TEST_F(AutomationRun, EveryCommandAgainstASmallScene)
{
    const std::string dir = m_dir.path();
    // Missing names no node at all and passes as hidden, just as Inner does. The id 3 sets the
    // press, move and release apart from tap, hold-node and tap-node, which use id 0. The dump
    // follows wait-node Later, so that node is in the tree by then.
    const int status = run("# every command once\n"
                           "wait-scene PanelScene 1\n"
                           "expect-scene PanelScene\n"
                           "expect-node Button visible\n"
                           "expect-node Inner hidden\n"
                           "expect-node Missing hidden\n"
                           "expect-text Title Hello world\n"
                           "wait-node Later 2\n"
                           "frames 2\n"
                           "press 10 20 3\n"
                           "move 15 25 3\n"
                           "release 15 25 3\n"
                           "tap 300 400\n"
                           "key back\n"
                           "key d\n"
                           "hold-node Button 0.5\n"
                           "wait 0.25\n"
                           "background 30\n"
                           "screenshot " +
                           dir +
                           "/shots/panel.png\n"
                           "dump-tree " +
                           dir +
                           "/tree.json\n"
                           "tap-node Button\n"
                           "quit\n"
                           "expect-scene NeverChecked\n");
    // Fatal, because after a failed script the records checked below would be incomplete.
    ASSERT_EQ(status, 0) << log();

    const std::vector<std::string> expectedTouches = {
        "began 3 10,20",   "moved 3 15,25",   "ended 3 15,25", // press, move, release
        "began 0 300,400", "ended 0 300,400",                  // tap
        "began 0 100,100", "ended 0 100,100",                  // hold-node at the button's centre
        "began 0 100,100", "ended 0 100,100",                  // tap-node
    };
    EXPECT_EQ(seen.touches, expectedTouches);
    ASSERT_EQ(seen.touchTimes.size(), expectedTouches.size());
    // Entries 5 and 6 are the start and end of hold-node Button 0.5. The release falls on a frame,
    // so the hold may be off by one frame of 1/60 s, plus a little for rounding.
    EXPECT_NEAR(seen.touchTimes[6] - seen.touchTimes[5], 0.5, 1.0 / 60 + 1e-6);
    EXPECT_EQ(seen.keys, (std::vector<engine::KeyCode>{engine::KeyCode::Back, engine::KeyCode::D}));
    ASSERT_EQ(seen.lifecycle.size(), 3u);
    EXPECT_EQ(seen.lifecycle[0], "launched");
    // wait-node Later: 0.5 s; frames, input commands and hold-node add a few more; then 30 s away.
    const long away = std::stol(seen.lifecycle[1].substr(seen.lifecycle[1].rfind(' ')));
    // The clock began at 1000, and the waits before background come to about 0.5 + 0.5 + 0.25 =
    // 1.25 s, which rounds to 1001. The upper bound leaves room for the frames that the other
    // commands take.
    EXPECT_GE(away, 1001);
    EXPECT_LE(away, 1003);
    // Both moments have the same fraction of a second and so round alike: 1001.4 and 1031.4 would
    // give 1001 and 1031.
    EXPECT_EQ(seen.lifecycle[2], "foreground at " + std::to_string(away + 30));

    // 432x768 shows the 720x1280 design at 0.6: the button covers pixels 30..90, 678..738.
    engine::Texture2D* shot = engine::TextureCache::getInstance().addImage(dir + "/shots/panel.png");
    ASSERT_NE(shot, nullptr);
    // The button's centre: 100 x 0.6 = 60 across and 768 - 60 = 708 down, as pixel rows count from
    // the top and design points from the bottom. The second pixel, at 120, lies right of the
    // button's edge at 90, on the empty background.
    EXPECT_EQ(shot->getPixel(60, 708), engine::Color4B(255, 0, 0, 255));
    EXPECT_EQ(shot->getPixel(120, 708), engine::Color4B(0, 0, 0, 255));
    // The cache is shared by the whole process. Once it is emptied, shot must not be used any
    // more.
    engine::TextureCache::getInstance().removeAllTextures();

    const std::string tree = engine::FileUtils::getInstance().getStringFromFile(dir + "/tree.json");
    // Just fragments are looked for, so entries may change their order, though not the space after
    // the colon. The "visible": false belongs to the unnamed parent of Inner.
    for (const char* part : {"\"class\": \"PanelScene\"", "\"name\": \"Button\"", "\"class\": \"LayerColor\"",
                             "\"text\": \"Hello world\"", "\"name\": \"Later\"", "\"visible\": false", "\"opacity\": 255"}) {
        EXPECT_NE(tree.find(part), std::string::npos) << part << "\n" << tree;
    }
}

// Each script breaks one expectation and must leave its reason in the log. The first two cases
// also fix the full form, file, line, command and reason, with lines counted from 1.
TEST_F(AutomationRun, FailedExpectationsExitOneWithTheLineAndReason)
{
    const struct {
        const char* script;
        const char* reason;
    } cases[] = {
        {"frames 1\nexpect-scene MainScene\n", "script.txt:2: expect-scene MainScene: the running scene is PanelScene"},
        {"expect-node Button hidden\n", "script.txt:1: expect-node Button hidden: it is shown"},
        {"expect-node Inner visible\n", "no node of that name is shown"},
        {"expect-text Title Goodbye\n", "its text is \"Hello world\""},
        {"expect-text Nobody x\n", "no node called \"Nobody\""},
        {"wait-node Never 0.2\n", "wait-node Never 0.2: not shown in time"},
        {"wait-scene OtherScene 0.1\n", "not running in time (the running scene is PanelScene)"},
        {"tap-node Inner\n", "no shown node called \"Inner\""},
    };
    for (const auto& c : cases) {
        // The fixture lives through the whole loop, so the records of the case before are dropped
        // here.
        seen = {};
        EXPECT_EQ(run(c.script), 1) << c.script;
        EXPECT_NE(log().find(c.reason), std::string::npos) << c.script << "\n" << log();
    }
}

TEST_F(AutomationRun, MalformedScriptExitsTwoBeforeAnythingRuns)
{
    EXPECT_EQ(run("frames 1\n# fine\nwait-node\nquit\n"), 2);
    EXPECT_TRUE(seen.lifecycle.empty());
}

// The real program, as CI and scripts/play start it.
int runProgram(const std::string& arguments, std::string& output)
{
    // Joins the error stream to the pipe, so warnings are caught as well. The shell splits the
    // arguments at blanks, so paths in them must contain none.
    const std::string command = std::string(MELODRIFT_BUILD_DIR) + "/melodrift " + arguments + " 2>&1";
    FILE* pipe = popen(command.c_str(), "r");
    // Longer lines arrive in pieces of up to 511 characters and are joined again by appending. The
    // output is added to what the string already holds, so a caller that reuses it clears it
    // first.
    char buffer[512];
    while (pipe && fgets(buffer, sizeof buffer, pipe)) output += buffer;
    // pclose() waits for the end and returns a wait status, from which the exit code still has to
    // be taken. A failed popen() or an end by a signal gives -1, which no expected status equals.
    const int status = pipe ? pclose(pipe) : -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(MelodriftProgram, RunsAScriptHeadlessWithoutWarningsAndReportsBadLines)
{
    tests::TempDir dir;
    auto& files = engine::FileUtils::getInstance();
    // Past the first-run tutorial: the game opens at the song list.
    files.createDirectory(dir.path() + "/data");
    files.writeStringToFile("{\"novice_step\": 2}", dir.path() + "/data/preferences.json");
    files.writeStringToFile("wait-scene MainScene 5\nframes 60\nscreenshot " + dir.path() + "/s.png\nquit\n",
                            dir.path() + "/good.txt");
    files.writeStringToFile("frames 2\n\ntap 1\n", dir.path() + "/bad.txt");
    // Ends with the folder of the scripts; each run adds just the name of its own.
    const std::string common = "--headless --data-dir " + dir.path() + "/data --script " + dir.path();
    std::string output;
    EXPECT_EQ(runProgram(common + "/good.txt", output), 0) << output;
    EXPECT_TRUE(files.isFileExist(dir.path() + "/s.png"));
    // The search covers both streams and the whole run, so one line with either word in lower case
    // is enough to fail.
    EXPECT_EQ(output.find("warning"), std::string::npos) << output;
    EXPECT_EQ(output.find("error"), std::string::npos) << output;
    output.clear();
    EXPECT_EQ(runProgram(common + "/bad.txt", output), 2);
    EXPECT_NE(output.find("bad.txt:3: usage: tap X Y"), std::string::npos) << output;
}

// Runs the same command twice, first while this process holds the folder's lock and then after
// letting it go, so the lock is the one thing that differs.
TEST(MelodriftProgram, SecondCopyOnTheSameDataFolderSaysSoAndTouchesNothing)
{
    tests::TempDir dir;
    auto& files = engine::FileUtils::getInstance();
    // Needs its final slash, as file names are appended to it directly below.
    const std::string data = dir.path() + "/data/";
    files.createDirectory(data);
    files.writeStringToFile("frames 5\nquit\n", dir.path() + "/short.txt");
    const std::string arguments = "--headless --no-render --data-dir " + data + " --script " + dir.path() + "/short.txt";
    std::string output;
    {
        // Held until the closing brace, which is why this part has a block of its own.
        desktop::DataFolderLock first;
        ASSERT_TRUE(first.take(data));
        EXPECT_EQ(runProgram(arguments, output), desktop::DesktopRunner::kFolderInUseStatus) << output;
        EXPECT_NE(output.find("another copy of the game is using the data folder"), std::string::npos) << output;
        // The refused copy must stop before it opens its storage, so neither the database nor the
        // preferences may appear.
        EXPECT_FALSE(files.isFileExist(data + "LocalData.db"));
        EXPECT_FALSE(files.isFileExist(data + "preferences.json"));
    }
    // Released, even by a copy that was killed: the folder is free again.
    output.clear();
    EXPECT_EQ(runProgram(arguments, output), 0) << output;
    // The same short script does create the database once the folder is free, so its absence above
    // was the work of the lock.
    EXPECT_TRUE(files.isFileExist(data + "LocalData.db"));
}

// A script's timeout is real time while the network works: a download of some 1.7 s over a slow
// line must fit in "wait-scene GameScene 4", which the virtual clock once ran through at once.
TEST(MelodriftProgram, HeadlessTimeoutsWaitForTheNetworkAsLongAsTheySay)
{
    tests::TempDir dir;
    auto& files = engine::FileUtils::getInstance();
    const std::string served = dir.path() + "/served/";
    files.createDirectory(served + "Tiles");
    files.createDirectory(served + "Songs");
    // Three rows, with a 1 in lanes 1, 2 and 3 in turn, are chart enough. Chart and tone share the
    // name harbor_morning, and the server offers both from this folder.
    files.writeStringToFile("Time,SubTime,Hold,Lane1,Lane2,Lane3,Lane4\n1000,0,0,1,0,0,0\n1500,0,0,0,1,0,0\n"
                            "2000,0,0,0,0,1,0\n",
                            served + "Tiles/harbor_morning.csv");
    tests::SineTone tone;
    tone.seconds = 2.0;
    ASSERT_TRUE(tests::writeSineMp3(served + "Songs/harbor_morning.mp3", tone));
    // The rate is what slows the download: at full speed it would be over too soon to show whether
    // the timeout waits in real time.
    tests::ContentServerProcess server(served, {"--rate", "20000"});
    ASSERT_GT(server.port(), 0);
    files.createDirectory(dir.path() + "/data");
    files.writeStringToFile("{\"novice_step\": 2}", dir.path() + "/data/preferences.json");
    files.writeStringToFile("wait-scene GameScene 4\nquit\n", dir.path() + "/play.txt");
    std::string output;
    // Song 6 is free and not bundled.
    EXPECT_EQ(runProgram("--headless --no-render --play 6 --data-dir " + dir.path() + "/data --content-url " + server.url() +
                             " --time-url " + server.url("time") + " --script " + dir.path() + "/play.txt",
                         output),
              0)
        << output;
}

// A real window on a virtual X display, when the machine has one to offer.
TEST(MelodriftProgram, OpensAWindowUnderXvfb)
{
    // A shell that cannot find the tool returns a non-zero status; the test then counts as
    // skipped, not as failed.
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    tests::TempDir dir;
    engine::FileUtils::getInstance().writeStringToFile("frames 10\nscreenshot " + dir.path() + "/w.png\nquit\n",
                                                       dir.path() + "/window.txt");
    // With -a, xvfb-run looks for a free display number, so runs side by side do not collide. The
    // error stream goes to a file because the renderer's name is looked up there afterwards.
    const std::string command = "xvfb-run -a " + std::string(MELODRIFT_BUILD_DIR) + "/melodrift --data-dir " + dir.path() +
                                "/data --script " + dir.path() + "/window.txt >/dev/null 2>" + dir.path() + "/log.txt";
    ASSERT_EQ(std::system(command.c_str()), 0);
    engine::Texture2D* shot = engine::TextureCache::getInstance().addImage(dir.path() + "/w.png");
    ASSERT_NE(shot, nullptr);
    // No --size is given, so this is the default window, 0.6 of the 720x1280 design.
    EXPECT_EQ(shot->getContentSize(), engine::Size(432, 768));
    // Xvfb has no GPU: its OpenGL would be Mesa's rasteriser on the CPU, which the window passes over.
    EXPECT_NE(tests::readFile(dir.path() + "/log.txt").find("the window draws with SDL's software renderer"), std::string::npos);
    engine::TextureCache::getInstance().removeAllTextures();
}

// An X server that goes away ends the program from inside Xlib; closing the window on the way
// out then waited for that server for ever, spinning and deaf to SIGTERM.
TEST(MelodriftProgram, EndsWhenItsDisplayGoesAway)
{
    // This test needs Xvfb itself, as its script has to kill the display server while the program
    // is running.
    if (std::system("command -v Xvfb >/dev/null 2>&1") != 0) GTEST_SKIP() << "no Xvfb";
    tests::TempDir dir;
    // The tutorial's screen, its song playing: the window is up and drawing when the file appears.
    engine::FileUtils::getInstance().writeStringToFile(
        "wait-scene NoviceScene 20\nframes 60\nscreenshot " + dir.path() + "/up.png\n", dir.path() + "/window.txt");
    // Xvfb writes the display number it picked to descriptor 3, and the script waits up to 10 s
    // for it before starting the program. When up.png exists, or after 30 s, it kills Xvfb and
    // then looks for the program every 0.1 s. The script exits with 0 as soon as the program is
    // gone; after 100 looks it kills the program and exits with 1.
    const std::string script =
        "d=" + dir.path() + "; Xvfb -displayfd 3 -screen 0 800x1000x24 3>$d/display 2>/dev/null & xv=$!; " +
        "for i in $(seq 100); do [ -s $d/display ] && break; sleep 0.1; done; " + "DISPLAY=:$(cat $d/display) " +
        std::string(MELODRIFT_BUILD_DIR) + "/melodrift --data-dir $d/data " +
        "--script $d/window.txt >/dev/null 2>&1 & app=$!; " +
        "for i in $(seq 300); do [ -e $d/up.png ] && break; sleep 0.1; done; kill $xv; " +
        "for i in $(seq 100); do kill -0 $app 2>/dev/null || exit 0; sleep 0.1; done; " + "kill -9 $app; exit 1";
    // Kept in a file, so its dollar signs and quotes pass untouched through the shell that
    // system() starts.
    engine::FileUtils::getInstance().writeStringToFile(script, dir.path() + "/run.sh");
    EXPECT_EQ(std::system(("bash " + dir.path() + "/run.sh").c_str()), 0) << "still running 10 s after its display went";
    // Without this picture the display would have gone before anything was drawn, and the
    // program's end would prove nothing.
    EXPECT_TRUE(engine::FileUtils::getInstance().isFileExist(dir.path() + "/up.png"));
}

// The song list at 1080 x 1920 drawn by SDL's OpenGL renderer in a window (a GPU scales the
// pictures; asked for by name, as the window passes over a GL drawn on the CPU), by its software
// renderer in a window, and offscreen headless (pictures go up at the screen's density): the
// same pictures on screen, within a rounding.
TEST(MelodriftProgram, TheWindowShowsTheOffscreenPicturesOnEveryRenderer)
{
    if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0) GTEST_SKIP() << "no xvfb-run";
    tests::TempDir dir;
    auto& files = engine::FileUtils::getInstance();
    // Runs the program once in a data folder of its own and returns the screenshot, null if it
    // cannot be loaded. Size, clock, ads and preferences are the same each time; the runs differ
    // in prefix, put before the program, and flags, put after it, so a difference in the pictures
    // points to the renderer.
    const auto shoot = [&](const std::string& name, const std::string& prefix, const std::string& flags) {
        const std::string data = dir.path() + "/" + name;
        files.createDirectory(data);
        // Motion reduced: the country row's buttons would wobble to each run's own clock.
        files.writeStringToFile("{\"novice_step\": 2, \"reduced_motion\": true}", data + "/preferences.json");
        files.writeStringToFile("wait-scene MainScene 20\nframes 150\nscreenshot " + dir.path() + "/" + name + ".png\nquit\n",
                                dir.path() + "/" + name + ".txt");
        const std::string command = prefix + std::string(MELODRIFT_BUILD_DIR) + "/melodrift --size 1080x1920 --ads none " +
                                    "--now 1798761600 --data-dir " + data + " --script " + dir.path() + "/" + name + ".txt " +
                                    flags + " >/dev/null 2>&1";
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return engine::TextureCache::getInstance().addImage(dir.path() + "/" + name + ".png");
    };
    // The virtual screen is larger than the 1080x1920 window, which therefore fits on it whole.
    const std::string display = "xvfb-run -a -s '-screen 0 1200x2000x24' ";
    engine::Texture2D* offscreen = shoot("offscreen", "", "--headless");
    engine::Texture2D* accelerated = shoot("accelerated", "SDL_RENDER_DRIVER=opengl " + display, "");
    engine::Texture2D* software = shoot("software", "SDL_RENDER_DRIVER=software " + display, "");
    ASSERT_TRUE(offscreen && accelerated && software);
    for (engine::Texture2D* window : {accelerated, software}) {
        ASSERT_EQ(window->getContentSize(), offscreen->getContentSize());
        int far = 0, off = 0;
        // Takes every second pixel both ways: 540 x 960 = 518400 samples, 0.1 % of which is the
        // 518 allowed below.
        for (int y = 0; y < 1920; y += 2) {
            for (int x = 0; x < 1080; x += 2) {
                const engine::Color4B a = window->getPixel(x, y), b = offscreen->getPixel(x, y);
                // The largest difference among red, green and blue, with alpha left out. Above 26,
                // about a tenth of 255, the sample counts as off.
                const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
                off += d > 26;
                far = std::max(far, d);
            }
        }
        // The two limits complement each other: a few samples may differ clearly, but not a single
        // one by more than 64.
        EXPECT_LE(off, 518) << "more than 0.1 % of the pixels differ by more than a tenth";
        EXPECT_LE(far, 64);
    }
    engine::TextureCache::getInstance().removeAllTextures();
}

} // namespace
