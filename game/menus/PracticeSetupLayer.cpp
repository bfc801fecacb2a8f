// The last choices are kept in the preferences, so the next setup opens as the player left it.
#include "game/menus/PracticeSetupLayer.h"

#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/core/AudioManager.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/CommonActions.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <string>

namespace melodrift {

using namespace engine;

namespace {

// Lets the player pick a start share, a speed and looping for one song, then hands them to
// Navigation as a practice run. The choices live in m_settings: initData fills it from the
// preferences, the choice buttons change it, and showChoices repaints the buttons from it after
// each change. Only the start button writes the preferences, so closing the pop-up drops what was
// picked. m_closing is raised by both ways out and stops a second tap from starting or closing
// again.
constexpr char kStartKey[] = "practice_start_percent";
constexpr char kSpeedKey[] = "practice_speed_percent";
constexpr char kLoopKey[] = "practice_loop";

std::string localised(const char* key) { return JsonManager::getInstance().getMultyLanString(key); }

template <size_t N> bool offered(const std::array<int, N>& choices, int value)
{
    return std::find(choices.begin(), choices.end(), value) != choices.end();
}

void setCaption(Node* button, const std::string& text)
{
    if (Text* label = UIHelper::getInstance().initText(button, "Text_BtnTitle")) label->setString(text);
}

// A null node or one that is no image view is passed over, since the cast then yields null.
void markChosen(Node* button, bool chosen)
{
    if (auto* view = dynamic_cast<ImageView*>(button))
        view->loadTexture(chosen ? "base_btn_green.png" : "base_btn_blue.png", TextureResType::Plist);
}

} // namespace

PracticeSetupLayer* PracticeSetupLayer::createLayer(const SongData& song, const std::string& page)
{
    auto* layer = new PracticeSetupLayer();
    // Song and page are set before createAndInit, so the song is there when initRes writes its
    // name.
    layer->m_song = song;
    layer->m_page = page;
    return createAndInit(layer);
}

void PracticeSetupLayer::initData()
{
    const LocalDataManager& store = LocalDataManager::getInstance();
    const int start = store.getUserIntValue(kStartKey, 0);
    const int speed = store.getUserIntValue(kSpeedKey, 50);
    // A stored value that is not among the choices falls back to 0 here and to 50 for the speed.
    // Kept as it was, it would leave its row without a green button and still be passed on to the
    // run.
    m_settings.startPercent = offered(PracticeSettings::kStartShares, start) ? start : 0;
    m_settings.speedPercent = offered(PracticeSettings::kSpeeds, speed) ? speed : 50;
    m_settings.loop = store.getUserBoolValue(kLoopKey, false);
}

void PracticeSetupLayer::initRes()
{
    UIHelper& ui = UIHelper::getInstance();
    m_root = ui.getUIRootNode(LayoutFile);
    if (!m_root) return;
    addChild(m_root);
    const Size win = Director::getInstance().getWinSize();
    // Takes every touch that misses the pop-up.
    if (ImageView* mask = ui.initImageView(m_root, "Img_PracticeMask", [](Ref*) {})) {
        mask->setPosition(win.width / 2.f, win.height / 2.f);
        mask->setContentSize(win);
    }
    m_frame = ui.seekNodeByName(m_root, "Node_Frame");
    const auto label = [&](const char* name, const std::string& text) {
        if (Text* node = ui.initText(m_root, name)) node->setString(text);
    };
    label("Text_Title", localised("practice_title"));
    label("Text_SongName", m_song.SongName);
    label("Text_StartTitle", localised("practice_start"));
    label("Text_SpeedTitle", localised("practice_speed"));
    label("Text_LoopTitle", localised("practice_loop_title"));
    ui.initBtnImageView(
        m_root, "ImgBtn_Close", [this](Ref*) { onCloseBtnClick(); }, "popup_close.mp3");
    // Buttons are numbered from 1 in the layout and from 0 in the array, so ImgBtn_Start1 sets
    // index 0. Each handler captures its own copy of i, as the loop variable is gone by the time
    // of a tap.
    for (size_t i = 0; i < PracticeSettings::kStartShares.size(); ++i) {
        Node* button = ui.initBtnImageView(m_root, "ImgBtn_Start" + std::to_string(i + 1),
                                           [this, i](Ref*) { onStartBtnClick(static_cast<int>(i)); });
        setCaption(button, std::to_string(PracticeSettings::kStartShares[i]) + "%");
    }
    for (size_t i = 0; i < PracticeSettings::kSpeeds.size(); ++i) {
        Node* button = ui.initBtnImageView(m_root, "ImgBtn_Speed" + std::to_string(i + 1),
                                           [this, i](Ref*) { onSpeedBtnClick(static_cast<int>(i)); });
        setCaption(button, std::to_string(PracticeSettings::kSpeeds[i]) + "%");
    }
    ui.initBtnImageView(m_root, "ImgBtn_Loop", [this](Ref*) { onLoopBtnClick(); });
    Node* go = ui.initBtnImageView(
        m_root, "ImgBtn_Go", [this](Ref*) { onGoBtnClick(); }, "game_start.mp3");
    setCaption(go, localised("practice_go"));
    // Comes last, when the buttons exist: it colours the stored choices and writes the loop
    // button's caption, which is not set above.
    showChoices();
}

void PracticeSetupLayer::onEnterTransitionDidFinish()
{
    BaseLayer::onEnterTransitionDidFinish();
    SdkTools::getInstance().logFBParamsEvent("click_practice", {{"Song_id", m_song.SongId}, {"page", m_page}});
    AudioManager::getInstance().playAudio("popup_open.mp3", false, -1);
    // Without a frame there is nothing to animate, and the pop-up simply stands there.
    if (!m_frame) return;
    m_frame->setScale(0.f);
    m_frame->runAction(ShowPopupWindow(1.f, nullptr));
}

// Repaints all the buttons rather than just the tapped one, so the button chosen before turns blue
// again without being remembered.
void PracticeSetupLayer::showChoices()
{
    UIHelper& ui = UIHelper::getInstance();
    for (size_t i = 0; i < PracticeSettings::kStartShares.size(); ++i)
        markChosen(ui.seekNodeByName(m_root, "ImgBtn_Start" + std::to_string(i + 1)),
                   PracticeSettings::kStartShares[i] == m_settings.startPercent);
    for (size_t i = 0; i < PracticeSettings::kSpeeds.size(); ++i)
        markChosen(ui.seekNodeByName(m_root, "ImgBtn_Speed" + std::to_string(i + 1)),
                   PracticeSettings::kSpeeds[i] == m_settings.speedPercent);
    Node* loop = ui.seekNodeByName(m_root, "ImgBtn_Loop");
    markChosen(loop, m_settings.loop);
    setCaption(loop, localised(m_settings.loop ? "practice_loop_on" : "practice_loop_off"));
}

void PracticeSetupLayer::onStartBtnClick(int index)
{
    // at() throws for an index outside the array; a negative one becomes a huge size_t and is
    // caught the same way.
    m_settings.startPercent = PracticeSettings::kStartShares.at(static_cast<size_t>(index));
    showChoices();
}

void PracticeSetupLayer::onSpeedBtnClick(int index)
{
    m_settings.speedPercent = PracticeSettings::kSpeeds.at(static_cast<size_t>(index));
    showChoices();
}

void PracticeSetupLayer::onLoopBtnClick()
{
    m_settings.loop = !m_settings.loop;
    showChoices();
}

void PracticeSetupLayer::onGoBtnClick()
{
    if (m_closing) return;
    LocalDataManager& store = LocalDataManager::getInstance();
    // Stored before the run is tried, so the choices are kept even if it cannot start. In that
    // case the pop-up stays open with its buttons working.
    store.setUserIntValue(kStartKey, m_settings.startPercent);
    store.setUserIntValue(kSpeedKey, m_settings.speedPercent);
    store.setUserBoolValue(kLoopKey, m_settings.loop);
    if (!Navigation::getInstance().startPractice(m_song, m_settings)) {
        showTipFrame(TipType::Toast, localised("practice_missing"), "", nullptr);
        return;
    }
    // Gone before the screen below comes back: it is built anew then.
    RefPtr<PracticeSetupLayer> keep(this);
    // Removal can drop the last reference to this layer, so keep holds it until the method is
    // done. The flag goes up first, and a further tap finds the layer already closing.
    m_closing = true;
    removeFromParent();
}

void PracticeSetupLayer::onCloseBtnClick()
{
    if (!m_closing) close();
}

void PracticeSetupLayer::close()
{
    // Raised before the closing animation, during which the buttons can still be tapped. The layer
    // leaves its parent only when the animation ends, or at once if there is no frame.
    m_closing = true;
    if (!m_frame) {
        removeFromParent();
        return;
    }
    m_frame->runAction(ClosePopupWindow(1.f, [this] { removeFromParent(); }));
}

} // namespace melodrift
