// Every change is saved the moment it is made: the switches in the user record, the language
// in the preferences (through the picker).
#include "game/localisation/SettingScene.h"

#include "engine/platform/Device.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "game/core/AccessibilitySettings.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/localisation/LanguageLayer.h"
#include "game/localisation/RateLayer.h"
#include "game/localisation/TimingOffsetsPanel.h"
#include "game/sdk/GDPRSdk.h"
#include "game/sdk/PlatformFunc.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/UIHelper.h"

#include <string>

namespace melodrift {

using engine::Ref;

namespace {

// Builds the settings list and acts on each tap at once. buildLayout loads the layout, wires the
// buttons and draws switches and texts from stored values, so it can be run again from nothing
// after a language change. A switch tap writes the new value and then redraws the picture; the
// other rows open a layer, a scene, a web page or the consent dialog. m_root and m_timing point
// into the current layout and have to be renewed together.
UIHelper& ui() { return UIHelper::getInstance(); }

} // namespace

SettingScene* SettingScene::createScene() { return createAndInit(new SettingScene()); }

void SettingScene::initRes() { buildLayout(); }

void SettingScene::buildLayout()
{
    // The old panel went with the old layout. Cleared before the early return, so onUncovered
    // never meets a pointer to a removed panel even if the new layout fails to load.
    m_timing = nullptr;
    m_root = ui().getUIRootNode(LayoutFile);
    if (!m_root) return;
    addChild(m_root);
    const std::string click = UIHelper::DefaultClickSound;
    ui().initBtnImageView(
        m_root, "ImgBtn_Return", [this](Ref* sender) { onReturnBtnClick(sender); }, click);
    ui().initBtnImageView(
        m_root, "ImgBtn_Effect", [this](Ref* sender) { onEffectBtnClick(sender); }, click);
    ui().initBtnImageView(
        m_root, "ImgBtn_Vibration", [this](Ref* sender) { onVibrationBtnClick(sender); }, click);
    ui().initBtnImageView(
        m_root, "ImgBtn_Rate", [this](Ref* sender) { onRateBtnClick(sender); }, "");
    ui().initBtnImageView(
        m_root, "ImgBtn_Privacy", [this](Ref* sender) { onPrivacyBtnClick(sender); }, click);
    ui().initBtnImageView(
        m_root, "ImgBtn_Language", [this](Ref* sender) { onLanguageBtnClick(sender); }, click);
    ui().initBtnImageView(
        m_root, "ImgBtn_CMP", [this](Ref* sender) { onCmpBtnClick(sender); }, click);
    ui().initBtnImageView(
        m_root, "ImgBtn_Keys", [this](Ref* sender) { onKeysBtnClick(sender); }, click);
    ui().initBtnImageView(
        m_root, "ImgBtn_Palette", [this](Ref* sender) { onPaletteBtnClick(sender); }, click);
    ui().initBtnImageView(
        m_root, "ImgBtn_Motion", [this](Ref* sender) { onMotionBtnClick(sender); }, click);
    ui().initBtnImageView(
        m_root, "ImgBtn_Captions", [this](Ref* sender) { onCaptionsBtnClick(sender); }, click);
    // A copy used only for drawing; the click handlers read the record afresh.
    const UserData user = LocalDataManager::getInstance().getCurUserData();
    showSwitch("ImgBtn_Effect", user.EffectEnable);
    showSwitch("ImgBtn_Vibration", user.Vibration);
    if (engine::Text* version = ui().initText(m_root, "Text_Version")) version->setString(PlatformFunc::getVersionName());
    showComfortSwitches();
    showTexts();
    fitList();
    // The timing rows follow the list.
    if (engine::Node* list = ui().seekNodeByName(m_root, "Node_List")) {
        // The panel becomes the list's child, and m_timing is a plain pointer to it. It stays null
        // when the list node or the panel is not there.
        m_timing = TimingOffsetsPanel::create();
        if (m_timing) {
            m_timing->setPositionY(TimingRowsY);
            list->addChild(m_timing);
        }
    }
}

void SettingScene::showTexts()
{
    const JsonManager& strings = JsonManager::getInstance();
    // The comfort rows have no captions drawn as pictures: labels in every language.
    for (const auto& [name, key] :
         {std::pair{"Text_PaletteTitle", "comfort_palette"}, std::pair{"Text_MotionTitle", "comfort_motion"},
          std::pair{"Text_CaptionsTitle", "comfort_captions"}}) {
        if (engine::Text* label = ui().initText(m_root, name)) label->setString(strings.getMultyLanString(key));
    }
    // A true result ends the work here; the labels below are filled only when it is false.
    if (ui().showLanguageNodes(m_root)) return;
    if (engine::Text* title = ui().initText(m_root, "Text_Title")) title->setString(strings.getMultyLanString("set_title"));
    // Label and string share a number: "Text_Title1" takes "set_title1". The language picker uses
    // "set_title5" from the same series for its own title.
    for (int i = 1; i <= TitleCount; ++i) {
        const std::string number = std::to_string(i);
        if (engine::Text* label = ui().initText(m_root, "Text_Title" + number))
            label->setString(strings.getMultyLanString("set_title" + number));
    }
}

// Any value other than 0 counts as on, and all switches share the same two pictures.
void SettingScene::showSwitch(const char* button, int on)
{
    auto* image = dynamic_cast<engine::ImageView*>(ui().seekNodeByName(m_root, button));
    ui().loadImageTexture(image, on != 0 ? "setting_btn_effect_1.png" : "setting_btn_effect_0.png", false,
                          engine::TextureResType::Plist);
}

// Redraws all three from the settings, so each picture shows what is stored and not what a tap was
// meant to do.
void SettingScene::showComfortSwitches()
{
    showSwitch("ImgBtn_Palette", AccessibilitySettings::getSafePalette());
    showSwitch("ImgBtn_Motion", AccessibilitySettings::getReducedMotion());
    showSwitch("ImgBtn_Captions", AccessibilitySettings::getStrongCaptions());
}

void SettingScene::fitList()
{
    auto* list = dynamic_cast<engine::ScrollView*>(ui().seekNodeByName(m_root, "Scroll_List"));
    if (!list || !list->getParent()) return;
    // Its top stays under the title; its bottom comes down to just above the version line.
    const engine::Director& director = engine::Director::getInstance();
    // The list's y is taken as its lower edge, so adding the view height gives the upper edge,
    // which must not move.
    const float top = list->getPositionY() + list->getViewSize().height;
    // The margin is measured from the lower edge of the visible area and brought into the parent's
    // space, where the list's own y is given.
    const float bottom =
        list->getParent()->convertToNodeSpace(director.getVisibleOrigin() + engine::Vec2(0.f, ListBottomMargin)).y;
    // The list only ever grows. At y 300 and 600 high its top is 900; with the bottom at 100 there
    // is room for 800, so it becomes 800 high at y 100. With the bottom at 350 the layout's size
    // would stay.
    if (top - bottom <= list->getViewSize().height) return;
    list->setViewSize(engine::Size(list->getViewSize().width, top - bottom));
    list->setPositionY(bottom);
    // Set again after the resize, because the offset from before belonged to the smaller view.
    list->setContentOffset(list->minContainerOffset());
}

void SettingScene::onReturnBtnClick(Ref*) { Navigation::getInstance().popScene(); }

void SettingScene::onEffectBtnClick(Ref*)
{
    LocalDataManager& local = LocalDataManager::getInstance();
    UserData user = local.getCurUserData();
    // Any non-zero value turns to 0 and 0 turns to 1. The record is read just before, so writing
    // it back keeps the other fields current.
    user.EffectEnable = user.EffectEnable != 0 ? 0 : 1;
    local.updateUserData(user);
    showSwitch("ImgBtn_Effect", user.EffectEnable);
}

void SettingScene::onVibrationBtnClick(Ref*)
{
    LocalDataManager& local = LocalDataManager::getInstance();
    UserData user = local.getCurUserData();
    user.Vibration = user.Vibration != 0 ? 0 : 1;
    local.updateUserData(user);
    showSwitch("ImgBtn_Vibration", user.Vibration);
    // Turning the switch on gives a short buzz as a sample; turning it off stays still.
    if (user.Vibration != 0) engine::Device::getInstance().vibrate(VibrationSeconds);
}

void SettingScene::onPaletteBtnClick(Ref*)
{
    // The new value is the opposite of the stored one, so the scene keeps no state of its own for
    // this switch.
    AccessibilitySettings::setSafePalette(!AccessibilitySettings::getSafePalette());
    showComfortSwitches();
}

void SettingScene::onMotionBtnClick(Ref*)
{
    AccessibilitySettings::setReducedMotion(!AccessibilitySettings::getReducedMotion());
    showComfortSwitches();
}

void SettingScene::onCaptionsBtnClick(Ref*)
{
    AccessibilitySettings::setStrongCaptions(!AccessibilitySettings::getStrongCaptions());
    showComfortSwitches();
}

void SettingScene::onRateBtnClick(Ref*)
{
    // Added to the scene and not to m_root, so the pop-up does not depend on the layout tree.
    if (RateLayer* rate = RateLayer::createLayer()) addChild(rate);
}

void SettingScene::onPrivacyBtnClick(Ref*) { engine::Device::getInstance().openURL(MELODRIFT_PRIVACY_URL); }

void SettingScene::onLanguageBtnClick(Ref*)
{
    LanguageLayer* picker = LanguageLayer::createLayer();
    if (!picker) return;
    // Set before the picker is shown, so no close can come without it.
    picker->setCloseCallback([this] { onLanguageLayerClose(); });
    // The picker must hang on the scene itself: its close callback removes m_root, and a picker
    // below that would be torn down in the middle of its own closing.
    addChild(picker);
}

void SettingScene::onCmpBtnClick(Ref*)
{
    // Saved before the country check, so the flag is set even where no dialog opens.
    LocalDataManager::getInstance().setShowCmp(true);
    // The player asked for the consent choices, so the consent dialog opens again where it
    // applies; coming back from it is not a return that shows an app-open ad.
    GDPRSdk& consent = GDPRSdk::getInstance();
    if (!consent.isGDPRCountry()) return;
    // Set before the dialog starts, so it is already in place when the player comes back.
    SdkTools::getInstance().setAppResumeType(AppResumeTypeEnum::Gdpr);
    consent.startGDPR(nullptr);
}

void SettingScene::onKeysBtnClick(Ref*) { Navigation::getInstance().pushScene(Destination::KeyBindings); }

void SettingScene::onLanguageLayerClose()
{
    // Removes the old tree before a new one is built, or the two would lie on top of each other.
    // This also happens when the picker is closed without a new choice.
    if (m_root) m_root->removeFromParent();
    m_root = nullptr;
    buildLayout();
    // The nodes are new and have not been through the adaptation yet, so it is run again.
    screenAdaptation();
}

void SettingScene::onUncovered()
{
    // The scene was kept while covered, so the panel still shows the values from before and has to
    // read them again.
    BaseScene::onUncovered();
    // The calibration may have moved the offsets.
    if (m_timing) m_timing->showValues();
}

// A language change takes the same full rebuild as closing the picker, since labels and pictures
// are chosen while the layout is built.
void SettingScene::onLanguageChanged() { onLanguageLayerClose(); }

} // namespace melodrift
