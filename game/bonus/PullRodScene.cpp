// A pull's price and its prize are stored together when the player pulls, before the reel moves;
// the reel, the result text and the coins that fly to the counter only show what was stored.
#include "game/bonus/PullRodScene.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/AudioManager.h"
#include "game/core/Helpers.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/ElementChoice.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/CoinManager.h"
#include "game/ui/UIHelper.h"

#include <cstdio>
#include <string>

namespace melodrift {

using engine::ImageView;
using engine::Node;
using engine::Ref;
using engine::TextureResType;

namespace {

// Runs a prize reel paid for with coins or a rewarded video. The prize is drawn ahead of the pull:
// initRewardData fills m_rewardType, m_rewardId and the strip, first from initData and then at the
// start of each later pull. playRollAction stores price and prize through storePull and only then
// starts the animation, whose end leads to flying coins or to a reward panel. A claim on that
// panel selects or plays what is already unlocked. Both members must stay unchanged from storing
// to claiming, as each of these steps reads them again.
constexpr const char* kPosition = "Pullrod";
// Upper end of the picture numbers used for slots above the result, which are only for show.
constexpr int kDecorativeIds = 10;
constexpr float kHeadScale = 0.95f;

// How an animal's picture is fitted to its slot: a scale, and a sideways shift from the column's
// own position.
struct AnimalFit {
    float scale;
    float shiftX;
};

// Animals 1-10 as the reel shows them; others take the size their pictures are drawn for.
constexpr AnimalFit kAnimalFits[] = {{0.65f, 10.f}, {0.65f, 0.f},  {0.65f, 0.f},  {0.58f, -2.f}, {0.58f, 0.f},
                                     {0.5f, -10.f}, {0.55f, -3.f}, {0.59f, -5.f}, {0.65f, 0.f},  {0.5f, -10.f}};
constexpr AnimalFit kOtherAnimalFit{0.6f, 0.f};

UIHelper& ui() { return UIHelper::getInstance(); }

bool isEnglish() { return LocalDataManager::getInstance().getCurUserData().LanguageId == 0; }

std::string localised(const char* key) { return JsonManager::getInstance().getMultyLanString(key); }

std::string picture(const char* pattern, int value)
{
    // "%.2d" pads to two digits, so 4 gives "pullrod_img_head_04.png". A name longer than the
    // buffer would be cut, so keep patterns short.
    char name[48];
    std::snprintf(name, sizeof name, pattern, value);
    return name;
}

void logPosition(const char* event)
{
    SdkTools::getInstance().logFBParamsEvent(event, {FirebaseEventParam("Position", kPosition)});
}

void showCaption(Node* holder, const char* key)
{
    // Callers pass the result of a node lookup straight in, so a missing button ends here.
    if (!holder) return;
    if (!isEnglish()) {
        if (engine::Text* label = ui().initText(holder, "Text_Title")) label->setString(localised(key));
    } else {
        ui().initImageView(holder, "Img_Title");
    }
}

// Maps a draw from 1 to 100 to a kind by rising upper bounds: 5 is a head, 6 an animal, 11 a song,
// 21 gives 50 coins and 71 gives 100. That makes 5, 5, 10, 50 and 30 draws in a hundred. The order
// of the tests matters, as each relies on the ones before it having failed.
PullRodReward kindOfDraw(int draw)
{
    if (draw <= 5) return PullRodReward::TileHead;
    if (draw <= 10) return PullRodReward::Animal;
    if (draw <= 20) return PullRodReward::Song;
    if (draw <= 70) return PullRodReward::Coins50;
    return PullRodReward::Coins100;
}

// One uniformly chosen entry, or null when there is none.
template <typename T> const T* pickOne(const std::vector<T>& list)
{
    // getRewardId turns this null into an id of 0, its sign that nothing is left to win.
    if (list.empty()) return nullptr;
    return &list[static_cast<size_t>(RandomValue(static_cast<int>(list.size()), 0))];
}

} // namespace

PullRodScene* PullRodScene::createScene() { return createAndInit(new PullRodScene()); }

int PullRodScene::rewardCoins(PullRodReward kind)
{
    switch (kind) {
    case PullRodReward::Coins50: return 50;
    case PullRodReward::Coins100: return 100;
    // Zero also tells onRewardRollActionDone that the prize is not coins and needs the reward
    // panel.
    default: return 0;
    }
}

std::string PullRodScene::resultText(PullRodReward kind)
{
    const JsonManager& strings = JsonManager::getInstance();
    switch (kind) {
    case PullRodReward::TileHead: return strings.getMultyLanString("pullrod_result1");
    case PullRodReward::Animal: return strings.getMultyLanString("pullrod_result2");
    case PullRodReward::Song: return strings.getMultyLanString("pullrod_result3");
    case PullRodReward::Coins50: return "+50";
    case PullRodReward::Coins100: return "+100";
    }
    // Reached only by a value outside the five kinds, which a cast from a number could produce.
    return "";
}

void PullRodScene::initData()
{
    m_root = nullptr;
    m_rewardNode = nullptr;
    m_sceneTouchMask = nullptr;
    m_dimmer = nullptr;
    m_slots.fill(nullptr);
    m_isFirstDisplay = true;
    m_candidateSongs.clear();
    // Songs won in this visit stay candidates until the next one; the stars unlock their own.
    for (const SongData& song : SongDataManager::getInstance().getLockedSongList())
        if (song.UnlockType != SongUnlockStars) m_candidateSongs.push_back(song);
    // Comes after the candidates are filled, because a song prize is picked from that list.
    initRewardData();
}

void PullRodScene::initRewardData()
{
    m_rewardType = kindOfDraw(RandomValue(100, 1));
    // This may change the kind to Coins50, so it runs before the strip is filled. Otherwise the
    // reel could stop on a kind that the pull does not pay.
    getRewardId();
    for (int slot = 0; slot < ResultSlot; ++slot)
        m_reelStrip[static_cast<size_t>(slot)] = static_cast<PullRodReward>(RandomValue(5, 1));
    // The result slots all hold the same kind, so the reel stops on a matching row.
    for (int slot = ResultSlot; slot < SlotCount; ++slot) m_reelStrip[static_cast<size_t>(slot)] = m_rewardType;
    engine::log("Vantor RewardType: %d, RewardId: %d", static_cast<int>(m_rewardType), m_rewardId);
}

void PullRodScene::getRewardId()
{
    // Clears the id of the last prize; 0 stands for none from here on.
    m_rewardId = 0;
    LocalDataManager& local = LocalDataManager::getInstance();
    switch (m_rewardType) {
    case PullRodReward::TileHead:
    case PullRodReward::Animal: {
        const int type = m_rewardType == PullRodReward::TileHead ? ElementTypeHead : ElementTypeAnimal;
        // Kept in a local: the pick points into the list.
        const std::vector<ElementData> locked = local.getLockedElementList(type);
        if (const ElementData* element = pickOne(locked)) m_rewardId = element->eId;
        break;
    }
    case PullRodReward::Song:
        if (const SongData* song = pickOne(m_candidateSongs)) m_rewardId = song->SongId;
        break;
    // Coins have no id and must not reach the check below, which would turn a 100-coin prize into
    // 50.
    default: return;
    }
    // Nothing of that kind is left to win.
    if (m_rewardId == 0) m_rewardType = PullRodReward::Coins50;
}

void PullRodScene::initRes()
{
    m_root = ui().getUIRootNode(LayoutFile);
    if (!m_root) return;
    addChild(m_root);
    m_rewardNode = ui().seekNodeByName(m_root, "Node_Reward");
    ui().initImageView(m_root, "Img_CoinBg", [this](Ref* sender) { onCoinImgClick(sender); });
    ui().initBtnImageView(m_root, "ImgBtn_Close", [this](Ref* sender) { onCloseBtnClick(sender); });
    if (ImageView* close =
            ui().initBtnImageView(m_root, "ImgBtn_RewardClose", [this](Ref* sender) { onCloseBtnClick(sender); })) {
        close->setPositionY(engine::Director::getInstance().getWinSize().height * 0.5f - 31.f);
    }
    ui().initBtnImageView(m_root, "ImgBtn_Coin", [this](Ref* sender) { onCoinBtnClick(sender); });
    showCaption(ui().initBtnImageView(m_root, "ImgBtn_AD", [this](Ref* sender) { onADBtnClick(sender); }), "text_spin");
    logPosition("adv_btn_exposure");
    if (!isEnglish()) {
        if (engine::Text* title = ui().initText(m_root, "Text_SceneTitle")) title->setString(localised("pullrod_title"));
    } else {
        ui().initImageView(m_root, "Img_SceneTitle");
    }
    for (int slot = 0; slot < SlotCount; ++slot)
        m_slots[static_cast<size_t>(slot)] =
            dynamic_cast<ImageView*>(ui().seekNodeByName(m_root, "Img_Icon" + std::to_string(slot + 1)));
    // The columns are measured on the first row as the layout places it. This has to happen before
    // any icon is shown, since an animal moves its slot sideways.
    for (int column = 0; column < Columns; ++column)
        if (ImageView* slot = m_slots[static_cast<size_t>(column)]) m_columnX[static_cast<size_t>(column)] = slot->getPositionX();
    showRewardIcons();
}

void PullRodScene::screenAdaptation()
{
    if (!m_root) return;
    ui().scale9CoinStarBg(m_root);
    m_sceneTouchMask = ui().scale9TouchMaskImg(m_root, false);
    m_dimmer = ui().scale9CornerMaskImg(m_root);
}

void PullRodScene::onEnterTransitionDidFinish()
{
    BaseScene::onEnterTransitionDidFinish();
    SdkTools::getInstance().showBannerIfLoaded(kPosition);
    // Fills the counter from the stored balance once the scene is in place.
    showCoinCounter(LocalDataManager::getInstance().getCurUserData().Coin);
}

void PullRodScene::showCoinCounter(int coins)
{
    if (engine::Text* coin = ui().initText(m_root, "Text_Coin")) coin->setString(Int2String(coins));
}

void PullRodScene::showSlot(int slot, PullRodReward kind, int id)
{
    ImageView* view = m_slots[static_cast<size_t>(slot)];
    if (!view) return;
    // Scale and position are reset first, because the slot may still carry the fit of its last
    // picture. Without this, animal 6 shown twice in one slot would drift by -10 each time.
    view->setScale(1.f);
    // The rows repeat the same columns, so the remainder finds the column: slot Columns + 1 stands
    // in column 1.
    view->setPositionX(m_columnX[static_cast<size_t>(slot % Columns)]);
    switch (kind) {
    case PullRodReward::TileHead:
        ui().loadImageTexture(view, picture("pullrod_img_head_%.2d.png", id), true, TextureResType::Plist);
        view->setScale(kHeadScale);
        break;
    case PullRodReward::Animal: {
        ui().loadImageTexture(view, picture("pullrod_img_animal_%.2d.png", id), true, TextureResType::Plist);
        // Ids count from 1 and the table from 0, so animal 4 reads entry 3, scale 0.58 and shift
        // -2. The range test keeps other ids out of the table.
        const AnimalFit fit = id >= 1 && id <= 10 ? kAnimalFits[id - 1] : kOtherAnimalFit;
        view->setScale(fit.scale);
        view->setPositionX(view->getPositionX() + fit.shiftX);
        break;
    }
    default:
        // Songs and both coin prizes have one picture per kind, so the id is ignored here.
        ui().loadImageTexture(view, picture("pullrod_img_reward_%d.png", static_cast<int>(kind)), true, TextureResType::Plist);
    }
}

void PullRodScene::showRewardIcons()
{
    // Later pulls start where the last one stopped: its result is the top row now.
    const int first = m_isFirstDisplay ? 0 : Columns;
    for (int slot = first; slot < SlotCount; ++slot) {
        const PullRodReward kind = m_reelStrip[static_cast<size_t>(slot)];
        // Result slots show the drawn prize itself, the others a random number. The kind on those
        // is random too, so they say nothing about what can be won.
        showSlot(slot, kind, slot >= ResultSlot ? m_rewardId : RandomValue(kDecorativeIds, 1));
    }
}

void PullRodScene::delayShowRewardIcons(float)
{
    // Sets the result slots once more from the current prize, 0.4 seconds into the roll.
    for (int slot = ResultSlot; slot < SlotCount; ++slot) showSlot(slot, m_rewardType, m_rewardId);
}

void PullRodScene::onCoinImgClick(Ref*)
{
    showGetCoinFrame(ui().initText(m_root, "Text_Coin"), ui().seekNodeByName(m_root, "Img_IconCoin"));
}

void PullRodScene::onCoinBtnClick(Ref* sender)
{
    SdkTools::getInstance().logFBNullParamEvent("click_pullrod_coin");
    // A balance equal to the price is enough. With less, the player is offered coins and nothing
    // of the pull has started.
    if (LocalDataManager::getInstance().getCurUserData().Coin < PullPrice) {
        onCoinImgClick(sender);
        return;
    }
    // The price is set before the roll starts, since storePull chooses its way of storing by it.
    m_pullPrice = PullPrice;
    playRollAction();
}

void PullRodScene::onADBtnClick(Ref*)
{
    SdkTools::getInstance().logFBNullParamEvent("click_pullrod_ad");
    logPosition("adv_btn_click");
    showRewardAdOrTip([this] { onRewardAdViewed(); });
}

void PullRodScene::onRewardAdViewed()
{
    logPosition("adv_show_success");
    // Zero marks the pull as paid by the video, so no coins are taken and no cost is shown.
    m_pullPrice = 0;
    playRollAction();
}

bool PullRodScene::storePrize()
{
    LocalDataManager& local = LocalDataManager::getInstance();
    // Read before the prize is added, so that the counter can later rise from this number.
    m_coinsBeforePrize = local.getCurUserData().Coin;
    switch (m_rewardType) {
    case PullRodReward::TileHead: return unlockElement(m_rewardId, ElementTypeHead);
    case PullRodReward::Animal: return unlockElement(m_rewardId, ElementTypeAnimal);
    case PullRodReward::Song: {
        SongData song = SongDataManager::getInstance().getSongDataById(m_rewardId);
        // An answer with another id means the song was not found. Returning false makes the whole
        // pull fail, so no price is kept for a prize that cannot be given.
        if (song.SongId != m_rewardId) return false;
        song.IsUnlock = true;
        SongDataManager::getInstance().saveSongRecord(song);
        return true;
    }
    default: {
        UserData user = local.getCurUserData();
        // Adds 50 or 100 to a record read afresh here.
        user.Coin += rewardCoins(m_rewardType);
        local.updateUserData(user);
        return true;
    }
    }
}

bool PullRodScene::storePull()
{
    const auto prize = [this] { return storePrize(); };
    // Price and prize go through as one purchase. Any outcome other than Bought counts as a failed
    // pull, and playRollAction then leaves the reel still.
    if (m_pullPrice > 0) return CoinManager::getInstance().buyWithCoins(m_pullPrice, prize) == CoinManager::Purchase::Bought;
    return LocalDataManager::getInstance().runTransaction(prize);
}

void PullRodScene::playRollAction()
{
    // The mask stays up until storing fails, the coins have landed or the reward panel appears. A
    // second pull in that time would replace the prize that the pending callbacks still have to
    // show.
    if (m_sceneTouchMask) m_sceneTouchMask->setVisible(true);
    AudioManager::getInstance().playAudio("pullrod_play.mp3", false, -1);
    if (!m_isFirstDisplay) {
        // Copies the last result to the top row, and must do so before initRewardData replaces the
        // kind and id it is drawn from.
        for (int slot = 0; slot < Columns; ++slot) showSlot(slot, m_rewardType, m_rewardId);
        initRewardData();
        showRewardIcons();
        if (Node* light = ui().seekNodeByName(m_root, "Img_BgLight")) {
            light->stopAllActions();
            light->setVisible(false);
        }
        if (engine::Text* content = ui().initText(m_root, "Text_Content")) content->setString("");
    }
    // Cleared before storing, so a pull that fails is not repeated with the same draw: the next
    // one draws again.
    m_isFirstDisplay = false;
    if (!storePull()) {
        // Nothing was paid or won; the reel stays still.
        if (m_sceneTouchMask) m_sceneTouchMask->setVisible(false);
        return;
    }
    if (m_pullPrice > 0) CoinManager::getInstance().showCoinCost(m_root, m_pullPrice);
    // The counter shows the price paid; the prize's coins count up when the reel stops.
    showCoinCounter(m_coinsBeforePrize);

    // The end of this animation moves the pull on to its result; the light beside it plays without
    // a callback.
    ui().playStudioAnimation(ui().seekNodeByName(m_root, "Panel_Frame"), LayoutFile, "RewardRoll", false,
                             [this] { onRewardRollActionDone(); });
    ui().playStudioAnimation(ui().seekNodeByName(m_root, "Node_Light"), LayoutFile, "RewardLight", false, nullptr);
    scheduleOnce([this](float dt) { delayShowRewardIcons(dt); }, 0.4f, "delayShowRewardIcons");
}

void PullRodScene::onRewardRollActionDone()
{
    if (Node* light = ui().seekNodeByName(m_root, "Img_BgLight")) {
        light->setVisible(true);
        ui().playStudioAnimation(light, LayoutFile, "LightCircle", true, nullptr);
    }
    if (engine::Text* content = ui().initText(m_root, "Text_Content")) content->setString(resultText(m_rewardType));

    const int coins = rewardCoins(m_rewardType);
    // A coin prize has no panel to claim. The mask stays up until the coins have arrived, and
    // onGetCoinActionDone takes it down.
    if (coins > 0) {
        engine::Vec2 start;
        if (Node* pos = ui().seekNodeByName(m_root, "Node_Pos"); pos && pos->getParent())
            start = pos->getParent()->convertToWorldSpace(pos->getPosition());
        // The count starts from the balance before the prize: 250 with a 50-coin prize rises to
        // 300, which is what the record already holds.
        CoinManager::getInstance().showStoredCoin(
            "pullrod_img_coin.png", m_root, coins, start, ui().seekNodeByName(m_root, "Img_IconCoin"),
            ui().initText(m_root, "Text_Coin"), [this] { onGetCoinActionDone(); }, m_coinsBeforePrize);
        return;
    }
    if (m_sceneTouchMask) m_sceneTouchMask->setVisible(false);
    // The prize is already stored, so a layout without the panel loses only the display.
    if (!m_rewardNode) return;
    m_rewardNode->setVisible(true);
    // The panel has one child node for each non-coin kind, named by the kind's number.
    Node* element = ui().seekNodeByName(m_rewardNode, "Node_Element" + std::to_string(static_cast<int>(m_rewardType)));
    if (element) element->setVisible(true);
    switch (m_rewardType) {
    case PullRodReward::TileHead:
        ui().loadImageTexture(dynamic_cast<ImageView*>(ui().seekNodeByName(element, "Img_Element")),
                              picture("pullrod_img_head_%.2d.png", m_rewardId), true, TextureResType::Plist);
        break;
    case PullRodReward::Animal:
        ui().loadImageTexture(dynamic_cast<ImageView*>(ui().seekNodeByName(element, "Img_Element")),
                              picture("pullrod_img_animal_%.2d.png", m_rewardId), true, TextureResType::Plist);
        break;
    // Coin prizes returned above, so only a song arrives here; it is shown by name instead of a
    // picture.
    default:
        if (engine::Text* name = ui().initText(element, "Text_SongName"))
            name->setString(SongDataManager::getInstance().getSongDataById(m_rewardId).SongName);
    }
    showCaption(ui().initImageView(m_rewardNode, "ImgBtn_Claim", [this](Ref* sender) { onRewardClaimClick(sender); }),
                "reward_claim");
}

void PullRodScene::onGetCoinActionDone()
{
    if (m_sceneTouchMask) m_sceneTouchMask->setVisible(false);
}

// The unlock was stored with the pull, so this only puts the prize to use: a head or an animal is
// selected, and a head or a song leads on to play.
void PullRodScene::onRewardClaimClick(Ref* sender)
{
    SongDataManager& songs = SongDataManager::getInstance();
    switch (m_rewardType) {
    case PullRodReward::TileHead: {
        selectElement(m_rewardId, ElementTypeHead);
        // The player tries the new head at once, on the song played last.
        const SongData last = songs.getSongDataByIndex(LocalDataManager::getInstance().lastPlayedSongIdx() - 1);
        // The stored number is turned into a 0-based index, so 5 looks up index 4. Home is the way
        // out when the record holds no valid song or the song does not start.
        if (last.SongIdx > 0 && Navigation::getInstance().startSong(last)) return;
        Navigation::getInstance().replaceScene(Destination::Home);
        return;
    }
    case PullRodReward::Animal:
        selectElement(m_rewardId, ElementTypeAnimal);
        // The panel is visible at this point, so this call hides it and leaves the player on the
        // reel for another pull.
        onCloseBtnClick(sender);
        return;
    case PullRodReward::Song:
        // Downloaded first when its files are not here yet.
        if (!Navigation::getInstance().startSong(songs.getSongDataById(m_rewardId)))
            Navigation::getInstance().replaceScene(Destination::Home);
        return;
    default: return;
    }
}

void PullRodScene::onCloseBtnClick(Ref*)
{
    // With the panel open, closing means only the panel; the next press leaves for Home.
    if (m_rewardNode && m_rewardNode->isVisible()) {
        m_rewardNode->setVisible(false);
        // All three kinds are hidden, whichever was shown, so the next prize does not appear
        // beside the last one.
        for (int kind = 1; kind <= 3; ++kind)
            if (Node* element = ui().seekNodeByName(m_rewardNode, "Node_Element" + std::to_string(kind)))
                element->setVisible(false);
        return;
    }
    Navigation::getInstance().replaceScene(Destination::Home);
}

} // namespace melodrift
