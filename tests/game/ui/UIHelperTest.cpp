// The UI helper: fitting layouts to tall and notched screens, the breadth-first search, the
// buttons' press, release and switch, the nested touch blocker, labels, textures and the
// nine-slice helpers.
#include "game/ui/UIHelper.h"

#include "engine/audio/AudioEngine.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"
#include "engine/ui/FontLibrary.h"
#include "tests/game/ui/UiTestSupport.h"
#include "tests/support/LogCounter.h"
#include "tests/support/SineMp3.h"
#include "tests/support/TempDir.h"
#include "tests/support/WavFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include <vector>

namespace {

using namespace engine;
using melodrift::ClickAction;
using melodrift::GDataManager;
using melodrift::UIHelper;

Node* child(Node* parent, const std::string& name, Vec2 position = {})
{
    Node* node = Node::create();
    node->setName(name);
    node->setPosition(position);
    parent->addChild(node);
    return node;
}

// No picture is loaded, so the size given here is the one the helpers under test work from.
ImageView* image(Node* parent, const std::string& name, Vec2 position, Size size)
{
    ImageView* view = ImageView::create();
    view->setName(name);
    view->setPosition(position);
    view->setContentSize(size);
    parent->addChild(view);
    return view;
}

class UIHelperTest : public tests::GameUiTest {
protected:
    UIHelper& ui() { return UIHelper::getInstance(); }
};

struct AdaptCase {
    Size frame;
    // Taken off the window height as it is, without scaling: 1600 with a notch of 60 puts the top
    // nodes at 1540.
    int notch;
    // The window keeps a width of 720 and its height follows the frame: 1080 by 2400 gives 2400 *
    // 720 / 1080 = 1600.
    float win;    // window height
    float offset; // half the height beyond 1280
};

TEST_F(UIHelperTest, ScreenAdaptationPinsTheNamedNodesWithAndWithoutNotch)
{
    for (const AdaptCase& c : {AdaptCase{{720.f, 1280.f}, 0, 1280.f, 0.f}, AdaptCase{{1080.f, 2400.f}, 0, 1600.f, 160.f},
                               AdaptCase{{1080.f, 2400.f}, 60, 1600.f, 160.f}}) {
        SCOPED_TRACE(testing::Message() << c.win << " notch " << c.notch);
        Director::getInstance().setFrameSize(c.frame);
        // The expected positions below are worked out from this height, so the test stops here if
        // it differs.
        ASSERT_FLOAT_EQ(Director::getInstance().getWinSize().height, c.win);
        // The offset and the notch live in the shared data manager and must be set before the
        // layout is fitted. A window of 1600 gives (1600 - 1280) / 2 = 160.
        GDataManager::getInstance().setOffset((c.win - 1280.f) / 2.f);
        GDataManager::getInstance().setTopNotchHeight(c.notch);

        // The tree is not put on a stage. The RefPtr holds the root, and the children go with it.
        RefPtr<Node> root(Node::create());
        Node* plain = child(root.get(), "Node_Plain", {10.f, 100.f});
        Node* deep = child(plain, "Node_Deep", {5.f, 7.f});
        Node* panelTop = child(root.get(), "Panel_Top", {0.f, 1180.f});
        Node* top = child(child(root.get(), "Node_Holder", {0.f, 0.f}), "Node_Top", {0.f, 1200.f});
        Node* topText = child(root.get(), "Node_TopText", {360.f, 1230.f});
        Node* tab = child(root.get(), "Panel_Tab", {0.f, 50.f});
        Node* bottom = child(root.get(), "Node_Bottom", {0.f, 30.f});
        ImageView* bg = image(root.get(), "Img_Bg", {360.f, 640.f}, {720.f, 1280.f});
        // Hidden first, so that being visible afterwards is the work of the fitting.
        bg->setVisible(false);
        ImageView* topBg = image(child(root.get(), "Node_CoinStar", {0.f, 1180.f}), "Img_TopBg", {360.f, 50.f}, {720.f, 116.f});

        ui().screenAdaptation(root.get());

        // A direct child of the root with no special name moves up by the offset, from 100 to 260
        // in the tall window.
        EXPECT_FLOAT_EQ(plain->getPositionY(), 100.f + c.offset);
        EXPECT_FLOAT_EQ(deep->getPositionY(), 7.f) << "deeper nodes move with their parents";
        // The panel goes to the very top edge, notch or not, while Node_Top and Node_TopText stay
        // below the notch.
        EXPECT_FLOAT_EQ(panelTop->getPositionY(), c.win);
        // Node_Top sits in an unmoved holder below the root's children, so its Y is as authored.
        EXPECT_FLOAT_EQ(top->getPositionY(), c.win - c.notch);
        // With the notch this is 1600 - 1200 - 60 = 340. Panel_Top would have given 1600 - (1180 +
        // 160) = 260, so the check tells the two apart.
        EXPECT_FLOAT_EQ(GDataManager::getInstance().getTopOffset(), c.win - 1200.f - c.notch) << "Node_Top wins over Panel_Top";
        EXPECT_FLOAT_EQ(topText->getPositionY(), c.win - c.notch);
        EXPECT_FLOAT_EQ(tab->getPositionY(), 0.f);
        EXPECT_FLOAT_EQ(bottom->getPositionY(), 0.f);
        EXPECT_EQ(bottom->getLocalZOrder(), 1);
        EXPECT_TRUE(bg->isVisible());
        // 1600 / 1280 is a scale of 1.25, which makes the picture 900 wide: it runs over the sides
        // so that the height is filled.
        EXPECT_FLOAT_EQ(bg->getScale(), c.win / 1280.f) << "the background covers the window";
        // The bar behind the counters grows by the notch, from 116 to 176 with a notch of 60, and
        // keeps its width.
        EXPECT_FLOAT_EQ(topBg->getContentSize().height, 116.f + c.notch);
        EXPECT_FLOAT_EQ(topBg->getContentSize().width, 720.f);
    }
}

TEST_F(UIHelperTest, PanelTopAloneSetsTheTopOffset)
{
    Director::getInstance().setFrameSize({1080.f, 2400.f});
    GDataManager::getInstance().setOffset(160.f);
    GDataManager::getInstance().setTopNotchHeight(40);
    RefPtr<Node> root(Node::create());
    Node* panelTop = child(root.get(), "Panel_Top", {0.f, 1180.f});
    ui().screenAdaptation(root.get());
    // The panel's place is taken after the offset has moved it and before it is pinned: 1600 -
    // 1340 = 260. The notch of 40 plays no part here, unlike with Node_Top.
    EXPECT_FLOAT_EQ(GDataManager::getInstance().getTopOffset(), 1600.f - (1180.f + 160.f));
    EXPECT_FLOAT_EQ(panelTop->getPositionY(), 1600.f);
}

TEST_F(UIHelperTest, SeekNodeByNameFindsTheShallowestThenTheEarliest)
{
    RefPtr<Node> root(Node::create());
    root->setName("Root");
    Node* a = child(root.get(), "A");
    Node* b = child(root.get(), "B");
    // This target is three levels down and the one under B two. A depth-first search would come to
    // this one first, which is what the first check rules out.
    Node* deepTarget = child(child(a, "A1"), "Target");
    Node* underA = child(a, "Twin");
    child(b, "Twin");
    Node* shallow = child(b, "Target");
    child(underA, "Lower");

    EXPECT_EQ(ui().seekNodeByName(root.get(), "Target"), shallow) << "shallower than the first in depth-first order";
    EXPECT_EQ(ui().seekNodeByName(root.get(), "Twin"), underA) << "equal depth: earlier parent first";
    // The search includes the node it starts from.
    EXPECT_EQ(ui().seekNodeByName(root.get(), "Root"), root.get());
    // Started at A, it stays in A's subtree and does not see the shallower target under B.
    EXPECT_EQ(ui().seekNodeByName(a, "Target"), deepTarget);
    EXPECT_NE(ui().seekNodeByName(root.get(), "Lower"), nullptr);
    EXPECT_EQ(ui().seekNodeByName(root.get(), "target"), nullptr) << "case-sensitive";
    // The whole name has to match, a leading part is not enough.
    EXPECT_EQ(ui().seekNodeByName(root.get(), "Targe"), nullptr);
    EXPECT_EQ(ui().seekNodeByName(nullptr, "Target"), nullptr);
}

class ButtonTest : public UIHelperTest {
protected:
    void SetUp() override
    {
        UIHelperTest::SetUp();
        m_scene = stage(Scene::create());
        m_button = image(m_scene, "ImgBtn_Play", {360.f, 640.f}, {200.f, 100.f});
        // Hidden so that a test can see the helper show it.
        m_button->setVisible(false);
        // The two axes differ and neither is 1, so a press that scaled from 1, or treated both
        // axes alike, would be caught: 0.95 times these is 0.76 and 0.57.
        m_button->setScale(0.8f, 0.6f);
    }

    // Creates no new node: the helper finds the image made in SetUp by its name, attaches the
    // click and returns that same node.
    ImageView* makeButton(ClickAction action = ClickAction::Scale)
    {
        return ui().initBtnImageView(
            m_scene, "ImgBtn_Play",
            [this](Ref* sender) {
                // The callback must receive the button itself as its sender.
                EXPECT_EQ(sender, m_button);
                ++m_clicks;
            },
            UIHelper::DefaultClickSound, action);
    }

    Scene* m_scene = nullptr;
    ImageView* m_button = nullptr;
    int m_clicks = 0;
};

TEST_F(ButtonTest, PressShrinksReleaseInsideRestoresAndCallsBack)
{
    ASSERT_EQ(makeButton(), m_button);
    EXPECT_TRUE(m_button->isVisible());
    press(360.f, 640.f);
    advance(0.1f);
    EXPECT_NEAR(m_button->getScaleX(), 0.95f * 0.8f, 1e-4f);
    EXPECT_NEAR(m_button->getScaleY(), 0.95f * 0.6f, 1e-4f);
    // The finger lifts 10 units from where it went down in both directions, still on the button,
    // so this counts as a click.
    release(370.f, 650.f);
    EXPECT_EQ(m_clicks, 1);
    // Checked without letting time pass: the release sets the scale back at once.
    EXPECT_FLOAT_EQ(m_button->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(m_button->getScaleY(), 0.6f);
}

TEST_F(ButtonTest, ReleaseOutsideRestoresWithoutCallback)
{
    makeButton();
    press(360.f, 640.f);
    // If the release did not end the shrinking, it would go on during the wait below and leave the
    // button too small.
    advance(0.02f); // still shrinking when the finger leaves
    release(10.f, 10.f);
    advance(0.1f);
    EXPECT_EQ(m_clicks, 0);
    EXPECT_FLOAT_EQ(m_button->getScaleX(), 0.8f);
    EXPECT_FLOAT_EQ(m_button->getScaleY(), 0.6f);
}

TEST_F(ButtonTest, NoPressAnimationWithoutScaleAction)
{
    // The action changes the animation alone. The click still arrives.
    makeButton(ClickAction::None);
    press(360.f, 640.f);
    advance(0.1f);
    EXPECT_FLOAT_EQ(m_button->getScaleX(), 0.8f);
    release(360.f, 640.f);
    EXPECT_EQ(m_clicks, 1);
}

TEST_F(ButtonTest, RestingScaleIsTheOneCapturedWhenMade)
{
    makeButton();
    // Had the press started from the present scale, it would go to 0.95 * 1.1 = 1.045 and not to
    // 0.76, and a button pressed during a pulse would come to rest at the wrong size.
    m_button->setScale(1.1f); // a pulse moved it since
    press(360.f, 640.f);
    advance(0.1f);
    EXPECT_NEAR(m_button->getScaleX(), 0.95f * 0.8f, 1e-4f);
    release(360.f, 640.f);
    EXPECT_FLOAT_EQ(m_button->getScaleY(), 0.6f);
}

TEST_F(ButtonTest, SwitchOffStopsButtonsButNotPlainImageClicks)
{
    makeButton();
    ImageView* plain = image(m_scene, "Img_Plain", {100.f, 100.f}, {100.f, 100.f});
    int plainClicks = 0;
    ASSERT_EQ(ui().initImageView(m_scene, "Img_Plain",
                                 [&](Ref* sender) {
                                     EXPECT_EQ(sender, plain);
                                     ++plainClicks;
                                 }),
              plain);

    // The switch is read when the button is touched, since the button was made while it was still
    // on.
    GDataManager::getInstance().setBtnClickEnable(false);
    press(360.f, 640.f);
    advance(0.1f);
    EXPECT_FLOAT_EQ(m_button->getScaleX(), 0.8f) << "no shrink";
    release(360.f, 640.f);
    EXPECT_EQ(m_clicks, 0);
    tap(100.f, 100.f);
    EXPECT_EQ(plainClicks, 1);

    // Plain images ignore the button switch but do obey this flag, so that letting go after
    // dragging a list does not open an entry.
    GDataManager::getInstance().setIsScrollviewScroll(true);
    tap(100.f, 100.f);
    EXPECT_EQ(plainClicks, 1) << "a list drag is not a click";
}

// The loudest sample the mixer makes over the next tenth of a second.
float loudestNext(const tests::TempDir& dir)
{
    AudioEngine& audio = AudioEngine::getInstance();
    const std::string file = dir.path() + "/mix.wav";
    EXPECT_TRUE(audio.startRecording(file));
    for (int i = 0; i < 6; ++i) audio.advance(1.f / 60.f);
    audio.stopRecording();
    tests::WavData wav;
    EXPECT_TRUE(tests::readWav16(file, wav));
    float loudest = 0.f;
    // The size of a sample counts without its sign, as a wave swings both ways around zero. With
    // no samples the result is 0, which reads as silence.
    for (float sample : wav.samples) loudest = std::max(loudest, std::fabs(sample));
    return loudest;
}

TEST_F(ButtonTest, ClickSoundPlaysOnlyForAClick)
{
    tests::TempDir dir;
    const std::string click = dir.path() + "/click.mp3";
    ASSERT_TRUE(tests::writeSineMp3(click, tests::SineTone{0.5}));
    melodrift::UserData user = melodrift::LocalDataManager::getInstance().getCurUserData();
    // Effects must be on for the user, or the rows that expect a sound would hear none.
    user.EffectEnable = 1;
    melodrift::LocalDataManager::getInstance().setCurUserData(user);
    AudioEngine& audio = AudioEngine::getInstance();
    audio.useVirtualSink();
    // Attaches a click with a known sound file in place of the default one, so what is heard comes
    // from this test.
    ui().initBtnImageView(
        m_scene, "ImgBtn_Play", [](Ref*) {}, click);
    image(m_scene, "Img_Plain", {100.f, 100.f}, {100.f, 100.f});
    ui().initImageView(
        m_scene, "Img_Plain", [](Ref*) {}, true, click);

    struct Case {
        const char* what;
        Vec2 press, release;
        bool buttonsOn;
        bool heard;
    };
    // The first two rows differ only in where the finger lifts, and the third is the first with
    // the buttons off. The last shows that a plain image sounds even with the buttons off.
    for (const Case& c : {Case{"button click", {360.f, 640.f}, {360.f, 640.f}, true, true},
                          Case{"released outside", {360.f, 640.f}, {10.f, 10.f}, true, false},
                          Case{"buttons switched off", {360.f, 640.f}, {360.f, 640.f}, false, false},
                          Case{"plain image, buttons off", {100.f, 100.f}, {100.f, 100.f}, false, true}}) {
        SCOPED_TRACE(c.what);
        GDataManager::getInstance().setBtnClickEnable(c.buttonsOn);
        press(c.press.x, c.press.y);
        release(c.release.x, c.release.y);
        EXPECT_EQ(loudestNext(dir) > 0.1f, c.heard);
        // Stopped before the next row, because the rest of an earlier click could be taken for a
        // sound where silence is expected.
        audio.stopAll();
        audio.advance(0.f);
    }
}

TEST_F(ButtonTest, AButtonWithoutASoundClicksSilentlyAndWarnsOfNothing)
{
    melodrift::UserData user = melodrift::LocalDataManager::getInstance().getCurUserData();
    // With effects on, silence cannot be put down to the user's setting.
    user.EffectEnable = 1;
    melodrift::LocalDataManager::getInstance().setCurUserData(user);
    int clicks = 0;
    ui().initBtnImageView(
        m_scene, "ImgBtn_Play", [&](Ref*) { ++clicks; }, "");
    // Made after the button is set up, so the count covers the press and the release alone.
    tests::LogCounter warnings;
    press(360.f, 640.f);
    release(360.f, 640.f);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(warnings.count(), 0);
}

// A layout may lack a node, so callers get null back and have to check for it. The text helper
// takes a null root in the same way.
TEST_F(ButtonTest, MissingNodesGiveNull)
{
    EXPECT_EQ(ui().initBtnImageView(m_scene, "ImgBtn_None", [](Ref*) {}), nullptr);
    EXPECT_EQ(ui().initImageView(m_scene, "Img_None"), nullptr);
    EXPECT_EQ(ui().initText(m_scene, "Text_None"), nullptr);
    EXPECT_EQ(ui().initText(nullptr, "Text_None"), nullptr);
    EXPECT_EQ(ui().scale9MaskImg(m_scene, true), nullptr);
}

TEST_F(ButtonTest, TouchBlockerNestsAndSwallowsTouches)
{
    makeButton();
    Scene* scene = m_scene;
    ui().setTouchEnable(false);
    ui().setTouchEnable(false);
    // Two blocks and one release leave a count of 1, so the blocker has to be there still.
    ui().setTouchEnable(true);
    Node* blocker = scene->getChildByTag(UIHelper::TouchBlockerTag);
    ASSERT_NE(blocker, nullptr);
    EXPECT_EQ(blocker->getLocalZOrder(), UIHelper::TouchBlockerZOrder);
    // It covers the window of 720 by 1280 from its centre, so that a touch anywhere lands on it.
    EXPECT_EQ(blocker->getContentSize(), Director::getInstance().getWinSize());
    EXPECT_EQ(blocker->getPosition(), Vec2(360.f, 640.f));
    EXPECT_FALSE(GDataManager::getInstance().getBtnClickEnable());

    // Even with the switch back on, the blocker is in front of the button.
    GDataManager::getInstance().setBtnClickEnable(true);
    // Two things stop a button, the switch and the blocker in front of it. With the switch on,
    // this tap tests the blocker by itself.
    tap(360.f, 640.f);
    EXPECT_EQ(m_clicks, 0);

    // The second release brings the count to 0, which removes the blocker and turns the button
    // switch on.
    ui().setTouchEnable(true);
    EXPECT_EQ(scene->getChildByTag(UIHelper::TouchBlockerTag), nullptr);
    EXPECT_TRUE(GDataManager::getInstance().getBtnClickEnable());
    tap(360.f, 640.f);
    EXPECT_EQ(m_clicks, 1);

    // One release too many is ignored. If the count fell to -1, the next block would bring it only
    // to 0 and touches would still get through.
    ui().setTouchEnable(true);
    EXPECT_EQ(ui().getDisabledTouchCount(), 0) << "never below zero";
    ui().setTouchEnable(false);
    EXPECT_NE(scene->getChildByTag(UIHelper::TouchBlockerTag), nullptr) << "one block blocks again";
}

TEST_F(ButtonTest, TouchBlockerLeavesWithTheSceneAndTheCountStays)
{
    ui().setTouchEnable(false);
    Scene* next = Scene::create();
    Director::getInstance().replaceScene(next);
    // Gives the replacement time to take effect before the new scene is examined.
    frames(2);
    EXPECT_EQ(next->getChildByTag(UIHelper::TouchBlockerTag), nullptr);
    // The blocker belonged to the old scene, but the count and the switch are kept outside it.
    // Whoever blocked touches must still release them after a change of scene, or the buttons stay
    // off.
    EXPECT_EQ(ui().getDisabledTouchCount(), 1);
    EXPECT_FALSE(GDataManager::getInstance().getBtnClickEnable());
    // The release works although the present scene has no blocker to remove.
    ui().setTouchEnable(true);
    EXPECT_TRUE(GDataManager::getInstance().getBtnClickEnable());
}

TEST_F(UIHelperTest, LabelsShrinkUseTheSystemFontOutsideEnglishAndCaptionsAreBold)
{
    // Language 0 is the one that keeps the font of the layout, 3 stands for those that replace it.
    for (int language : {0, 3}) {
        SCOPED_TRACE(language);
        setLanguage(language);
        RefPtr<Node> root(Node::create());
        Text* label = Text::create("A long translation", "DejaVu Sans", 30.f);
        label->setName("Text_Title");
        root->addChild(label);
        ASSERT_EQ(ui().initText(root.get(), "Text_Title"), label);
        EXPECT_EQ(label->getOverflow(), Text::Overflow::Shrink);
        EXPECT_EQ(label->getFontName(), language == 0 ? "DejaVu Sans" : "");
        // An outlined label is a caption or a title: bold, like the English pictures, in English too.
        Text* caption = Text::create("Continue", "DejaVu Sans", 30.f);
        caption->setName("Text_BtnTitle");
        // The outline has to be there before initText runs, since the helper tells a caption from
        // a plain label by it.
        caption->enableOutline(Color4B(30, 100, 40, 255), 3);
        root->addChild(caption);
        ui().initText(root.get(), "Text_BtnTitle");
        EXPECT_EQ(caption->getFontName(), engine::FontLibrary::SystemBoldFont);
    }
}

TEST_F(UIHelperTest, LoadImageTextureHidesOnEmptyAndAdaptsTheSize)
{
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("atlas/common.plist"));
    RefPtr<ImageView> view(ImageView::create());
    // A size that differs from the frame's 84 by 84, so the checks can tell whether the helper
    // changed it.
    view->setContentSize({10.f, 10.f});
    ui().loadImageTexture(view.get(), "base_btn_close.png", true, TextureResType::Plist);
    EXPECT_EQ(view->getContentSize(), Size(84.f, 84.f));
    EXPECT_FALSE(view->isIgnoreContentAdaptWithSize());

    view->setContentSize({10.f, 10.f});
    ui().loadImageTexture(view.get(), "no_such_frame.png", true, TextureResType::Plist);
    EXPECT_EQ(view->getContentSize(), Size(10.f, 10.f)) << "no frame, no size change";

    ui().loadImageTexture(view.get(), "", true, TextureResType::Plist);
    EXPECT_FALSE(view->isVisible());
    // A null view must simply be passed over. Getting past this line is the whole check.
    ui().loadImageTexture(nullptr, "base_btn_close.png", true, TextureResType::Plist);

    EXPECT_NE(ui().createSpriteByFrameName("base_btn_close.png"), nullptr);
    EXPECT_EQ(ui().createSpriteByFrameName("no_such_frame.png"), nullptr);
}

TEST_F(UIHelperTest, NineSliceHelpersSizeTheirPieces)
{
    Director::getInstance().setFrameSize({1080.f, 2400.f});
    RefPtr<Node> root(Node::create());
    ImageView* mask = image(root.get(), "Img_Mask", {0.f, 0.f}, {12.f, 12.f});
    ImageView* bg1 = image(root.get(), "Img_Bg1", {}, {140.f, 140.f});
    ImageView* bg2 = image(root.get(), "Img_Bg2", {}, {120.f, 100.f});
    ImageView* title = image(root.get(), "Img_TitleBg", {}, {200.f, 96.f});
    ImageView* counter = image(root.get(), "Img_CoinBg", {}, {170.f, 60.f});
    // Hidden together, so the checks below can tell which helper shows its pieces.
    for (ImageView* view : {mask, bg1, bg2, title, counter}) view->setVisible(false);

    // With false the mask is prepared but stays hidden. It is still stretched to the window of 720
    // by 1600 and centred in it.
    EXPECT_EQ(ui().scale9MaskImg(root.get(), false), mask);
    EXPECT_FALSE(mask->isVisible());
    EXPECT_EQ(mask->getContentSize(), Size(720.f, 1600.f));
    EXPECT_EQ(mask->getPosition(), Vec2(360.f, 800.f));

    ui().scale9GetCoinFrame(root.get());
    EXPECT_EQ(bg1->getContentSize(), Size(585.f, 580.f));
    // The stretched middle is a square of 10 at the centre of the size before resizing: (140 - 10)
    // / 2 = 65. The second background gives 55 and 45 in the same way from 120 by 100.
    EXPECT_EQ(bg1->getCapInsets(), Rect(65.f, 65.f, 10.f, 10.f));
    EXPECT_EQ(bg2->getContentSize(), Size(565.f, 440.f));
    EXPECT_EQ(bg2->getCapInsets(), Rect(55.f, 45.f, 10.f, 10.f));
    EXPECT_EQ(title->getContentSize(), Size(415.f, 96.f));
    // The title bar stretches sideways only, so its middle takes the full height of 96, with (200
    // - 10) / 2 = 95 kept on the left.
    EXPECT_EQ(title->getCapInsets(), Rect(95.f, 0.f, 10.f, 96.f));
    EXPECT_TRUE(bg1->isVisible() && bg1->isScale9Enabled());

    ui().scale9CoinStarBg(root.get()); // only one of its three images is there
    EXPECT_EQ(counter->getContentSize(), Size(170.f, 60.f));
    // Here the middle is wide: of 170, 15 stay fixed on the left and 5 on the right. The size
    // itself is left alone.
    EXPECT_EQ(counter->getCapInsets(), Rect(15.f, 0.f, 150.f, 60.f));
    ui().scale9GetCoinFrame(nullptr);
}

TEST_F(UIHelperTest, FullScreenMasksOfEveryLayoutAreNineSliced)
{
    // A small dimmer picture stretched over the window blends its last pixels with the
    // transparent ones beyond them: pale bands at the edges. Nine-sliced, its edges stay its own.
    int masks = 0;
    // Walks the layouts of the built content, so a newly added one is checked without touching
    // this test.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(MELODRIFT_BUILD_DIR) + "/content/Layouts")) {
        RefPtr<Node> root(ui().getUIRootNode(entry.path().filename().string()));
        ASSERT_NE(root, nullptr) << entry.path();
        for (const char* name : {"Img_Mask", "Img_RMaskBg"}) {
            auto* mask = dynamic_cast<ImageView*>(ui().seekNodeByName(root.get(), name));
            // Layouts without such a mask are skipped, and so are masks narrower than 700, which
            // do not span the window of 720.
            if (!mask || mask->getContentSize().width < 700.f) continue;
            ++masks;
            EXPECT_TRUE(mask->isScale9Enabled()) << entry.path().filename() << " " << name;
        }
    }
    // A minimum number, so that the test cannot pass by finding nothing, for instance after the
    // nodes are renamed.
    EXPECT_GE(masks, 5);
}

TEST_F(UIHelperTest, WhiteCaptionsOfEveryLayoutHaveAnOutline)
{
    // A white label over a bright button or picture reads only with a rim, as the English
    // caption pictures have. Captions are the labels with an English picture twin.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(MELODRIFT_BUILD_DIR) + "/content/Layouts")) {
        RefPtr<Node> root(ui().getUIRootNode(entry.path().filename().string()));
        ASSERT_NE(root, nullptr);
        std::vector<Node*> nodes{root.get()};
        // The list grows while it is being walked, level by level. An index is used because
        // push_back may move the elements and would leave an iterator invalid.
        for (size_t i = 0; i < nodes.size(); ++i) {
            for (Node* child : nodes[i]->getChildren()) nodes.push_back(child);
            auto* label = dynamic_cast<Text*>(nodes[i]);
            // rfind with position 0 asks whether the name starts with the prefix. The root is left
            // out, as it has no parent in which to look for a twin.
            if (!label || label->getName().rfind("Text_", 0) != 0 || !nodes[i]->getParent()) continue;
            const Node* parent = nodes[i]->getParent();
            // The five characters of the prefix are swapped for the picture's: Text_Play would
            // look for Img_Play beside it. Labels under a parent whose name starts with Node_Other
            // count as captions without a picture.
            const bool twin =
                parent->getChildByName("Img_" + label->getName().substr(5)) || parent->getName().rfind("Node_Other", 0) == 0;
            const Color4B colour = label->getTextColor();
            // White means 240 or more in red, green and blue alike, so slightly tinted whites are
            // included.
            if (!twin || colour.r < 240 || colour.g < 240 || colour.b < 240) continue;
            EXPECT_GT(label->getOutlineSize(), 0)
                << entry.path().filename() << " " << parent->getName() << "/" << label->getName();
        }
    }
}

TEST_F(UIHelperTest, LoadedLayoutsAreFittedAndClipsCallBackEveryPass)
{
    GDataManager::getInstance().setOffset(0.f);
    Scene* scene = stage(Scene::create());
    Node* root = ui().getUIRootNode("BaseScene.csb");
    ASSERT_NE(root, nullptr);
    scene->addChild(root);
    // A layout that cannot be found gives null, as a missing node does.
    EXPECT_EQ(ui().getUIRootNode("NoSuchLayout.csb"), nullptr);

    Node* target = Node::create();
    scene->addChild(target);
    int passes = 0;
    ui().playStudioAnimation(target, std::string(MELODRIFT_TEST_FIXTURES) + "/layout/Fixture.csb", "Pop", true,
                             [&] { ++passes; });
    // The clip loops and reaches its end twice in 1.1 s, so the callback belongs to each pass and
    // not just to the first.
    advance(1.1f);
    EXPECT_EQ(passes, 2);
    // Neither a target nor a callback is given, and the call must do nothing harmful.
    ui().playStudioAnimation(nullptr, std::string(MELODRIFT_TEST_FIXTURES) + "/layout/Fixture.csb", "Pop", false, nullptr);
}

} // namespace
