// The base scene and layer on the game's own base layout: when the subclasses start, the
// get-coin frame's stages and z-orders, tips over it, and what a reward changes.
#include "game/ui/BaseScene.h"
#include "game/ui/BaseLayer.h"

#include "engine/base/Log.h"
#include "engine/input/NotificationCenter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "game/core/JsonManager.h"
#include "game/sdk/SdkNativeCallbacks.h"
#include "game/sdk/SdkTools.h"
#include "tests/game/sdk/RecordingBridge.h"
#include "tests/game/ui/UiTestSupport.h"

#include <string>
#include <vector>

namespace {

using namespace engine;
using melodrift::BaseLayer;
using melodrift::BaseScene;
using melodrift::GDataManager;
using melodrift::TipType;
using melodrift::UIHelper;

// Records the order in which the base scene calls its hooks. onEnter notes "enter" only after the
// base version has returned, so hooks run directly inside the base onEnter would be listed before
// it. initRes also notes whether the base layout is already loaded at that moment.
class ProbeScene : public BaseScene {
public:
    static ProbeScene* create() { return createAndInit(new ProbeScene()); }
    void onEnter() override
    {
        BaseScene::onEnter();
        steps.push_back("enter");
    }
    void initData() override { steps.push_back("initData"); }
    void initRes() override { steps.push_back(getBaseRoot() ? "initRes with base" : "initRes"); }
    void screenAdaptation() override { steps.push_back("screenAdaptation"); }
    std::vector<std::string> steps;
};

// The layer's counterpart to ProbeScene. It needs no onEnter override, because its hooks are
// expected to have run by the time create returns.
class ProbeLayer : public BaseLayer {
public:
    static ProbeLayer* create() { return createAndInit(new ProbeLayer()); }
    void initData() override { steps.push_back("initData"); }
    void initRes() override { steps.push_back("initRes"); }
    void screenAdaptation() override { steps.push_back("screenAdaptation"); }
    std::vector<std::string> steps;
};

// Stages a ProbeScene with a coin label and a target node, the two things a reward is given to
// work on. Language strings and the user table are prepared before the scene is staged, since
// entering already starts the hooks. The scene has no base layout until a test shows a frame or a
// tip.
class BaseSceneTest : public tests::GameUiTest {
protected:
    void SetUp() override
    {
        GameUiTest::SetUp();
        melodrift::JsonManager::getInstance().loadLanguageStrings();
        melodrift::LocalDataManager::getInstance().createUserRecordTable();
        m_scene = stage(ProbeScene::create());
        m_label = Text::create("0", "DejaVu Sans", 24.f);
        m_scene->addChild(m_label);
        m_target = Node::create();
        m_scene->addChild(m_target);
    }

    // Searches below the base root, so a frame or a tip must have been shown first.
    Node* find(const std::string& name) { return UIHelper::getInstance().seekNodeByName(m_scene->getBaseRoot(), name); }
    // Taps where the node's point (0, 0) falls in world space. The fatal check leaves only this
    // helper: with a null node the test is marked failed, but the caller's next lines still run.
    void tapNode(Node* node)
    {
        ASSERT_NE(node, nullptr);
        const Vec2 at = node->convertToWorldSpaceAR(Vec2());
        tap(at.x, at.y);
    }
    // Waits until the frame can be used. The touch mask is still up after 0.35 s and down after
    // 0.45 s, so a tap following a shorter wait could be swallowed.
    void openFrame()
    {
        m_scene->showGetCoinFrame(m_label, m_target);
        advance(0.45f);
    }

    ProbeScene* m_scene = nullptr;
    Text* m_label = nullptr;
    Node* m_target = nullptr;
};

TEST_F(BaseSceneTest, SceneStartsItsSubclassOnceItHasEntered)
{
    // The plain "initRes" also proves that the base layout is not loaded during start-up,
    // otherwise the entry would read "initRes with base".
    EXPECT_EQ(m_scene->steps, (std::vector<std::string>{"enter", "initData", "initRes", "screenAdaptation"}));
}

TEST_F(BaseSceneTest, LayerStartsItsSubclassWhenMade)
{
    ProbeLayer* layer = ProbeLayer::create();
    EXPECT_EQ(layer->steps, (std::vector<std::string>{"initData", "initRes", "screenAdaptation"}));
    EXPECT_EQ(layer->getParent(), nullptr);
    // The layer was never added to a parent, yet showing a tip must load the base layout and raise
    // the tip frame.
    layer->showTipFrame(TipType::Dialog, "text", "title", nullptr);
    EXPECT_NE(layer->getBaseRoot(), nullptr);
    EXPECT_TRUE(layer->getTipFrame()->isVisible());
}

TEST_F(BaseSceneTest, FreeCoinFrameOpensInStagesAndLoadsTheLayoutOnce)
{
    m_scene->showGetCoinFrame(m_label, m_target);
    Node* root = m_scene->getBaseRoot();
    Node* frame = m_scene->getGetCoinFrame();
    ASSERT_NE(root, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(root->getParent(), m_scene);
    EXPECT_EQ(root->getLocalZOrder(), 103);
    EXPECT_EQ(m_scene->getCoinAmount(), 30);
    EXPECT_TRUE(frame->isVisible());
    // The z-orders stack the dimming mask at 100, the frame at 101 and the touch mask at 102, so
    // the frame shows above the dimming while the touch mask covers both as it opens.
    EXPECT_EQ(frame->getLocalZOrder(), 101);
    EXPECT_TRUE(m_scene->getMask()->isVisible());
    EXPECT_EQ(m_scene->getMask()->getLocalZOrder(), 100);
    EXPECT_TRUE(m_scene->getTouchMask()->isVisible());
    EXPECT_EQ(m_scene->getTouchMask()->getLocalZOrder(), 102);
    EXPECT_EQ(m_scene->getMask()->getContentSize(), Director::getInstance().getWinSize());

    advance(0.35f);
    EXPECT_TRUE(m_scene->getTouchMask()->isVisible()) << "still opening";
    // Brings the total to 0.45 s, past the end of the opening.
    advance(0.1f);
    EXPECT_FALSE(m_scene->getTouchMask()->isVisible());
    EXPECT_FLOAT_EQ(frame->getScale(), 1.f);
    for (const char* star : {"Img_AniStar1", "Img_AniStar2", "Img_AniStar3"}) {
        EXPECT_TRUE(find(star)->isVisible()) << star;
        // Exactly one action per star: none would mean a still star, and two would mean the
        // animation was started twice.
        EXPECT_EQ(find(star)->getNumberOfRunningActions(), 1u) << star;
    }

    tapNode(UIHelper::getInstance().seekNodeByName(frame, "ImgBtn_Close"));
    // No time has been advanced since the tap, so the close handler itself raises the touch mask
    // and a second tap cannot land while the frame closes.
    EXPECT_TRUE(m_scene->getTouchMask()->isVisible()) << "closing";
    advance(0.3f);
    EXPECT_FALSE(frame->isVisible());
    EXPECT_FALSE(m_scene->getMask()->isVisible());
    EXPECT_FALSE(m_scene->getTouchMask()->isVisible());

    // The second showing must reuse the loaded layout: the root pointer is unchanged, and the
    // count below finds a single child with the root's name.
    m_scene->showGetCoinFrame(m_label, m_target);
    EXPECT_EQ(m_scene->getBaseRoot(), root);
    int bases = 0;
    for (Node* child : m_scene->getChildren()) bases += child->getName() == root->getName();
    EXPECT_EQ(bases, 1);
}

TEST_F(BaseSceneTest, BackKeyClosesTheOpenFrameAndOtherwiseTapsTheReturnButton)
{
    // Pushes press and release together, then allows 0.4 s, which covers both handling the key and
    // the frame's closing.
    auto back = [] {
        InputQueue::getInstance().push(KeyEvent{KeyCode::Escape, true, 0.0});
        InputQueue::getInstance().push(KeyEvent{KeyCode::Escape, false, 0.0});
        advance(0.4f);
    };
    openFrame();
    back();
    EXPECT_FALSE(m_scene->getGetCoinFrame()->isVisible());

    // With the frame closed, the back key falls through to a button found by name. The image must
    // therefore be named and added to the scene before initBtnImageView looks it up.
    auto* ret = ImageView::create();
    ret->setName("ImgBtn_Return");
    ret->setContentSize(Size(80.f, 80.f));
    ret->setPosition(Vec2(60.f, 1200.f));
    m_scene->addChild(ret);
    int returns = 0;
    UIHelper::getInstance().initBtnImageView(
        m_scene, "ImgBtn_Return", [&](Ref*) { ++returns; }, "");
    back();
    EXPECT_EQ(returns, 1);
}

TEST_F(BaseSceneTest, OpenFrameDimsTheScreenAndDrawsItsPanel)
{
    Renderer& renderer = Renderer::getInstance();
    // Pixels can be read back only from a renderer that draws, so the test switches to the
    // offscreen one and switches back to "none" at its end. The renderer is shared, and a test
    // that left it running would affect later ones.
    renderer.start("offscreen", {720.f, 1280.f});
    Director::getInstance().setFrameSize({720.f, 1280.f});
    // A white backdrop behind everything makes the readings plain: 255 where nothing covers it,
    // below 140 under the mask.
    m_scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)), -1);
    // Draws one fresh frame, then reads the point after converting it from design to frame
    // coordinates, so callers can give layout positions.
    const auto pixel = [&](float x, float y) {
        renderer.requestFrame();
        frames(1);
        const Vec2 at = Director::getInstance().convertDesignPointToFrame({x, y});
        return renderer.readPixel(static_cast<int>(at.x), static_cast<int>(at.y));
    };
    openFrame();
    const Color4B dimmed = pixel(30.f, 30.f);
    EXPECT_LT(dimmed.r, 140);
    EXPECT_LT(dimmed.g, 140);
    const Color4B panel = pixel(150.f, 520.f); // the frame's cream inner panel
    EXPECT_GT(panel.r, 235);
    // Blue below 245 tells the cream panel from the white backdrop, which reads 255 at the same
    // point once the frame has closed.
    EXPECT_LT(panel.b, 245);

    // Calls the close handler directly with no sender, so this test does not depend on a tap
    // finding the button.
    m_scene->onCloseFrameBtnClick(nullptr);
    advance(0.3f);
    EXPECT_EQ(pixel(30.f, 30.f).g, 255);
    EXPECT_EQ(pixel(150.f, 520.f).b, 255);
    renderer.start("none", {720.f, 1280.f});
}

TEST_F(BaseSceneTest, TheMaskDimsTheScreenEvenlyToItsEdges)
{
    Renderer& renderer = Renderer::getInstance();
    // The second size is 0.6 times the first in both directions, so the mask is also checked when
    // the design is scaled down. Both rounds use the same scene, and the extra white layer of the
    // second changes nothing because both are opaque.
    for (const Size frame : {Size(720.f, 1280.f), Size(432.f, 768.f)}) {
        SCOPED_TRACE(frame.width);
        renderer.start("offscreen", frame);
        Director::getInstance().setFrameSize(frame);
        m_scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)), -1);
        openFrame();
        renderer.requestFrame();
        frames(1);
        // The reference is taken at mid-width and 95% of the height, for example (360, 1216) in
        // the larger frame. The edge readings must come within 3 colour levels of it.
        const Color4B centre = renderer.readPixel(static_cast<int>(frame.width / 2), static_cast<int>(frame.height * 0.95f));
        // The mask is one small picture stretched over the window: its last pixels must not fade.
        for (const auto& [x, y] : {std::pair{0.f, frame.height * 0.95f}, std::pair{frame.width - 1.f, frame.height * 0.95f},
                                   std::pair{frame.width / 2, 0.f}, std::pair{frame.width / 2, frame.height - 1.f}}) {
            const Color4B edge = renderer.readPixel(static_cast<int>(x), static_cast<int>(y));
            EXPECT_NEAR(edge.r, centre.r, 3) << x << "," << y;
            EXPECT_NEAR(edge.b, centre.b, 3) << x << "," << y;
        }
    }
    renderer.start("none", {720.f, 1280.f});
}

TEST_F(BaseSceneTest, FrameTitlesArePicturesInEnglishAndLabelsOtherwise)
{
    for (int language : {0, 4}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        // The scene is staged anew after each language change, so its base layout is loaded and
        // titled under that language rather than reused from the round before.
        m_scene = stage(ProbeScene::create());
        // Null label and target are accepted here because the frame is only shown and no reward is
        // paid.
        m_scene->showGetCoinFrame(nullptr, nullptr);
        const bool english = language == 0;
        EXPECT_EQ(find("Img_FrameTitle")->isVisible(), english);
        Node* claim = find("ImgBtn_Claim");
        EXPECT_EQ(UIHelper::getInstance().seekNodeByName(claim, "Img_Title")->isVisible(), english);
        auto* title = dynamic_cast<Text*>(find("Text_FrameTitle"));
        auto* caption = dynamic_cast<Text*>(UIHelper::getInstance().seekNodeByName(claim, "Text_Title"));
        ASSERT_TRUE(title && caption);
        // Picture and text exclude each other: where the picture shows, the label is emptied
        // rather than left beneath it.
        EXPECT_EQ(title->getString(), english ? "" : "Free Coins");
        EXPECT_EQ(caption->getString(), english ? "" : "Claim");
    }
}

TEST_F(BaseSceneTest, TipOverTheFrameTakesTheMaskAndGivesItBack)
{
    openFrame();
    m_scene->showTipFrame(TipType::Dialog, "Some news", "Title", nullptr);
    Node* tip = m_scene->getTipFrame();
    EXPECT_TRUE(tip->isVisible());
    EXPECT_EQ(tip->getLocalZOrder(), 105);
    // There is one mask for both frames. It moves from 100 to 104, just under the tip at 105, so
    // the coin frame at 101 is dimmed as well.
    EXPECT_EQ(m_scene->getMask()->getLocalZOrder(), 104);
    EXPECT_TRUE(m_scene->getTouchMask()->isVisible()) << "a dialog blocks touches while it opens";
    Node* background = find("Img_TipBg2");
    EXPECT_TRUE(background->isVisible());
    EXPECT_FALSE(find("Img_TipBg1")->isVisible());
    EXPECT_EQ(dynamic_cast<Text*>(UIHelper::getInstance().seekNodeByName(background, "Text_Content"))->getString(), "Some news");
    EXPECT_EQ(dynamic_cast<Text*>(UIHelper::getInstance().seekNodeByName(background, "Text_Title"))->getString(), "Title");

    advance(0.3f);
    EXPECT_FALSE(m_scene->getTouchMask()->isVisible());
    EXPECT_FLOAT_EQ(tip->getScale(), 1.f);
    // Five seconds is well past the two after which a toast closes itself.
    advance(5.f);
    EXPECT_TRUE(tip->isVisible()) << "a dialog waits for its button";

    tapNode(UIHelper::getInstance().seekNodeByName(background, "ImgBtn_Close"));
    advance(0.3f);
    EXPECT_FALSE(tip->isVisible());
    EXPECT_FALSE(background->isVisible());
    // Closing the tip must not take the coin frame along. The mask stays visible and drops back to
    // 100, behind the frame again.
    EXPECT_TRUE(m_scene->getGetCoinFrame()->isVisible());
    EXPECT_TRUE(m_scene->getMask()->isVisible());
    EXPECT_EQ(m_scene->getMask()->getLocalZOrder(), 100);
    EXPECT_FALSE(m_scene->getTouchMask()->isVisible());
}

TEST_F(BaseSceneTest, ToastClosesItselfAfterTwoSecondsAndAHalfTenth)
{
    m_scene->showTipFrame(TipType::Toast, "Saved", "", nullptr);
    Node* tip = m_scene->getTipFrame();
    // The toast is due to close at 2.05 s, so the checks at 2.0 s and 2.1 s sit on either side of
    // it.
    advance(2.0f);
    EXPECT_TRUE(tip->isVisible());
    advance(0.1f);
    EXPECT_FALSE(tip->isVisible());
    // No frame is open beneath this toast, so the mask is hidden instead of being handed back.
    EXPECT_FALSE(m_scene->getMask()->isVisible());
}

TEST_F(BaseSceneTest, ClaimWithoutVideoShowsTheNoVideoToastBehindTheTouchMask)
{
    // No video is set up in this fixture, so Claim ends in a toast. Unlike a dialog, which frees
    // touches once it is open, the toast keeps the touch mask up for its whole life: still there
    // at 1.9 s, gone at 2.2 s.
    openFrame();
    tapNode(find("ImgBtn_Claim"));
    Node* toast = find("Img_TipBg1");
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(dynamic_cast<Text*>(UIHelper::getInstance().seekNodeByName(toast, "Text_Content"))->getString(),
              melodrift::JsonManager::getInstance().getMultyLanString("tip_text1"));
    advance(1.9f);
    EXPECT_TRUE(m_scene->getTouchMask()->isVisible());
    advance(0.3f);
    EXPECT_FALSE(m_scene->getTouchMask()->isVisible());
    EXPECT_TRUE(m_scene->getGetCoinFrame()->isVisible()) << "nothing granted, the frame stays";
    EXPECT_EQ(m_scene->getMask()->getLocalZOrder(), 100);
}

TEST_F(BaseSceneTest, TopBarRewardCountsDownTheAdLimitAndCallsBackOnce)
{
    struct Case {
        int limitBefore;
        int limitAfter;
    };
    // The limit goes down by one per reward and stops at zero: 3 gives 2, 1 gives 0, and 0 stays 0
    // while the coins are still paid.
    for (const Case& c : {Case{3, 2}, Case{1, 0}, Case{0, 0}}) {
        SCOPED_TRACE(c.limitBefore);
        GDataManager::getInstance().setAdLimitCount(c.limitBefore);
        const int coinsBefore = melodrift::LocalDataManager::getInstance().getCurUserData().Coin;
        int calls = 0;
        // This entry pays 35 coins, not the frame's 30, and keeps the callback until the reward
        // arrives. No video plays here, so the test reports the viewing itself.
        m_scene->showGetCoinRewardAd(m_label, m_target, [&] { ++calls; });
        EXPECT_EQ(m_scene->getCoinAmount(), 35);
        EXPECT_FALSE(m_scene->getGetCoinFrame()->isVisible()) << "the frame itself never shows";
        m_scene->onRewardAdViewed(); // as the ad reports it
        EXPECT_EQ(GDataManager::getInstance().getAdLimitCount(), c.limitAfter);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(melodrift::LocalDataManager::getInstance().getCurUserData().Coin, coinsBefore + 35);
        m_scene->onRewardAdViewed();
        EXPECT_EQ(calls, 1) << "cleared after the first reward";
        // Lets the toast and the coin flight run out before the next round starts on the same
        // scene.
        advance(3.f);
    }
}

TEST_F(BaseSceneTest, FreeCoinRewardLeavesTheAdLimitAndStoredCallbackAlone)
{
    int calls = 0;
    // Leaves a callback stored, since no reward follows this request. The free-coin reward further
    // down must not set it off.
    m_scene->showGetCoinRewardAd(m_label, m_target, [&] { ++calls; });
    advance(2.5f); // no video: the toast comes and goes
    GDataManager::getInstance().setAdLimitCount(3);
    const int coinsBefore = melodrift::LocalDataManager::getInstance().getCurUserData().Coin;
    // Opening the frame switches the scene to the free-coin reward, which is what the next report
    // pays: 30 coins, with the limit left at 3.
    openFrame();
    m_scene->onRewardAdViewed();
    EXPECT_EQ(GDataManager::getInstance().getAdLimitCount(), 3);
    EXPECT_EQ(calls, 0);
    // The stored balance changes at once, while the label and the closing of the frame wait for
    // the flying coins: the frame is still open after 1 s and closed after 3 s.
    EXPECT_EQ(melodrift::LocalDataManager::getInstance().getCurUserData().Coin, coinsBefore + 30);
    advance(1.f);
    EXPECT_TRUE(m_scene->getGetCoinFrame()->isVisible()) << "open while the coins fly";
    advance(2.f);
    EXPECT_EQ(m_label->getString(), std::to_string(coinsBefore + 30));
    EXPECT_FALSE(m_scene->getGetCoinFrame()->isVisible()) << "closed once the coins arrived";
    EXPECT_FALSE(m_scene->getTouchMask()->isVisible());
}

TEST_F(BaseSceneTest, UnknownTipTypeIsLoggedAndLeavesTheMaskRaised)
{
    std::vector<std::string> errors;
    // The observer captures a local vector, so it is removed right after the call and before the
    // checks.
    Log::setObserver([&](LogLevel level, const std::string& line) {
        if (level == LogLevel::Error) errors.push_back(line);
    });
    m_scene->showTipFrame(static_cast<TipType>(7), "x", "", nullptr);
    Log::setObserver(nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Vantor Error: Unknown tip type: 7"), std::string::npos) << errors[0];
    EXPECT_TRUE(m_scene->getMask()->isVisible());
    // The mask is raised before the type is examined, and the tip frame is shown but stays at
    // scale 0 because no opening animation runs for type 7.
    EXPECT_EQ(m_scene->getMask()->getLocalZOrder(), 104);
    EXPECT_TRUE(m_scene->getTipFrame()->isVisible());
    EXPECT_FLOAT_EQ(m_scene->getTipFrame()->getScale(), 0.f);
}

TEST_F(BaseSceneTest, LeavingMidRewardDropsTheScenesObservers)
{
    // This observer exists only to be looked for later: its target is the scene, so it must go
    // when the scene does.
    NotificationCenter::getInstance().addObserver(m_scene, "refresh", [](const Notification&) {});
    // The coins' arrival is still to come when the scene goes.
    m_scene->showGetCoinRewardAd(m_label, m_target, nullptr);
    m_scene->onRewardAdViewed();
    Director::getInstance().replaceScene(Scene::create());
    // Gives the director time to carry out the replacement while the coin flight is unfinished.
    // From here m_scene serves only as a lookup key.
    frames(3);
    EXPECT_FALSE(NotificationCenter::getInstance().hasObserver(m_scene, "refresh"));
}

// A Java half with a rewarded video ready; its end notices are passed on 0.1 s later.
class BaseSceneVideoTest : public BaseSceneTest {
protected:
    // The base set-up comes first and runs without a video. The bridge gets its answer before
    // ownership passes to JavaBridge, after which the local pointer is empty. Both the loaded
    // answer and the supported-device flag are set so that Claim starts a video.
    void SetUp() override
    {
        BaseSceneTest::SetUp();
        auto bridge = std::make_unique<tests::RecordingBridge>();
        bridge->answers["isRewardAdLoaded"] = true;
        melodrift::JavaBridge::setInstance(std::move(bridge));
        melodrift::SdkTools::getInstance().setIsSupportAdDevice(true);
    }
    // Undoes the set-up in reverse, so the shared SDK objects do not carry the video into tests
    // that expect none.
    void TearDown() override
    {
        melodrift::SdkTools::getInstance().setIsSupportAdDevice(false);
        melodrift::JavaBridge::setInstance(nullptr);
        BaseSceneTest::TearDown();
    }
    static int coins() { return melodrift::LocalDataManager::getInstance().getCurUserData().Coin; }
};

TEST_F(BaseSceneVideoTest, CancelledVideoLowersTheTouchMaskAndKeepsTheFrame)
{
    openFrame();
    const int before = coins();
    tapNode(find("ImgBtn_Claim"));
    EXPECT_TRUE(m_scene->getTouchMask()->isVisible());
    // Stands in for the Java side reporting the cancellation. The notice takes 0.1 s to arrive,
    // hence the 0.2 s wait before looking at the mask.
    melodrift::onRewardAdCanceledNative();
    advance(0.2f);
    EXPECT_FALSE(m_scene->getTouchMask()->isVisible());
    EXPECT_TRUE(m_scene->getGetCoinFrame()->isVisible());
    EXPECT_EQ(coins(), before);
}

TEST_F(BaseSceneVideoTest, WatchedVideoCreditsOnceAndClosesTheFrame)
{
    openFrame();
    const int before = coins();
    tapNode(find("ImgBtn_Claim"));
    melodrift::onRewardAdViewedNative();
    advance(0.2f);
    // The coins are credited as soon as the notice arrives. Checking again 3 s later shows that
    // the end of the coin flight updates the label without paying a second time.
    EXPECT_EQ(coins(), before + 30);
    advance(3.f);
    EXPECT_EQ(coins(), before + 30);
    EXPECT_EQ(m_label->getString(), std::to_string(before + 30));
    EXPECT_FALSE(m_scene->getGetCoinFrame()->isVisible());
    EXPECT_FALSE(m_scene->getTouchMask()->isVisible());
}

TEST_F(BaseSceneVideoTest, VideoWatchedAfterTheScreenWentStillCredits)
{
    openFrame();
    const int before = coins();
    tapNode(find("ImgBtn_Claim"));
    // The scene is replaced while the video is still running, so no frame or label remains to
    // receive the notice. The credit must not depend on them, and m_scene is not used after this
    // point.
    Director::getInstance().replaceScene(Scene::create());
    frames(2);
    melodrift::onRewardAdViewedNative();
    advance(3.f);
    EXPECT_EQ(coins(), before + 30);
}

} // namespace
