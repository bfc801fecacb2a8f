// A cell is re-initialised for whatever row the table hands it, so everything here is rebuilt
// from the song or the country and the stored box progress each time.
#include "game/menus/SongDataCell.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/GDataManager.h"
#include "game/core/Helpers.h"
#include "game/core/JsonManager.h"
#include "game/core/Navigation.h"
#include "game/menus/PracticeSetupLayer.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/FileManager.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/BaseScene.h"
#include "game/ui/CoinManager.h"
#include "game/ui/CommonActions.h"
#include "game/ui/CountryColors.h"
#include "game/ui/Decoration.h"
#include "game/ui/SongStart.h"
#include "game/ui/UIHelper.h"

#include <cstdio>

namespace melodrift {

using engine::ImageView;
using engine::Node;
using engine::Ref;
using engine::TextureResType;

namespace {

// Draws one row of a song list, either a song with its play, buy, video or lock control or a
// country with its star progress and reward boxes, and carries out what the player taps. The two
// initCell overloads choose the kind: each loads its layout, lets placeRow position it and fills
// it in; m_countryNumber is 0 for a song. Unlocks and likes are saved first and then reported to
// the list through a callback. Box claims go from onBoxClick to a pop-up and on to
// onBoxClaimClick, which stores the coins. Video callbacks hold the cell weakly, because it may be
// gone when they fire.
constexpr const char* kBoxClaimEvents[] = {"click_reward_us", "click_reward_br", "click_reward_th", "click_reward_jp"};
constexpr const char* kCountryLayout = "CountryItem.csb";
// placeRow and updatePositionY lower a row by this much and cellEnterAction raises it by the same,
// so a row comes to rest at its proper height only while they share the value.
constexpr float kEnterDrop = 50.f;
// Delay between neighbouring rows: the fifth row, order 4, starts after 0.2 s and has arrived at
// 0.3 s.
constexpr float kEnterStep = 0.05f;
constexpr float kEnterTime = 0.1f;
constexpr int kBoxPopupZOrder = 120;
constexpr int kPopupZOrder = 120;
// Room between a song's name and the button or lock beside it.
constexpr float kNameGap = 10.f;

// Text beyond 255 characters is cut. The pattern has to take exactly the one int given, which also
// holds for the translated text onStarLockClick passes in.
std::string format(const char* pattern, int a)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, a);
    return text;
}

std::string format(const char* pattern, int a, int b)
{
    char text[256];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

UIHelper& ui() { return UIHelper::getInstance(); }

ImageView* findImage(Node* root, const std::string& name) { return dynamic_cast<ImageView*>(ui().seekNodeByName(root, name)); }

// Does nothing when the layout has no image of that name.
void setImage(Node* root, const std::string& name, const std::string& frame, bool adaptSize = true)
{
    if (ImageView* view = ui().initImageView(root, name)) ui().loadImageTexture(view, frame, adaptSize, TextureResType::Plist);
}

void logPosition(const char* event, const char* position)
{
    SdkTools::getInstance().logFBParamsEvent(event, {FirebaseEventParam("Position", position)});
}

bool isEnglish() { return LocalDataManager::getInstance().getCurUserData().LanguageId == 0; }

// Shown only if the running scene is a BaseScene; otherwise the text is dropped.
void showToast(const std::string& text)
{
    if (auto* scene = dynamic_cast<BaseScene*>(engine::Director::getInstance().getRunningScene()))
        scene->showTipFrame(TipType::Toast, text, "", nullptr);
}

// The flag is written by the scene's scroll callback. Tap handlers ask it because the row buttons
// do not swallow touches, so a drag can begin on one.
bool listDragging() { return GDataManager::getInstance().getIsScrollviewScroll(); }

} // namespace

SongDataCell* SongDataCell::create() { return createAndInit(new SongDataCell); }

// ---- placement and entry

void SongDataCell::placeRow(float y)
{
    // The row is attached at the end of this method, so without a table the loaded layout never
    // becomes visible.
    if (!m_rowRoot || !m_tableView) return;
    const float offset = GDataManager::getInstance().getOffset();
    // Passes the root's opacity on to its children; otherwise the pictures and texts would stay
    // visible while the root is transparent.
    m_rowRoot->setCascadeOpacityEnabled(true);
    // Rows made while the list is still entering wait below, transparent, for their turn.
    const bool entering = !m_tableView->isTouchEnabled();
    m_rowRoot->setPosition(m_tableView->getViewSize().width * 0.5f, y - offset - (entering ? kEnterDrop : 0.f));
    if (entering) m_rowRoot->setOpacity(0);
    addChild(m_rowRoot);
}

// Fades and lifts the row together after a wait that grows with its order. It expects a row that
// was lowered and made transparent before.
void SongDataCell::cellEnterAction(int order)
{
    if (!m_rowRoot) return;
    m_rowRoot->runAction(
        engine::Sequence::create(engine::DelayTime::create(static_cast<float>(order) * kEnterStep),
                                 engine::Spawn::create(engine::FadeIn::create(kEnterTime),
                                                       engine::MoveBy::create(kEnterTime, engine::Vec2(0.f, kEnterDrop)))));
}

// Does its work once per raised flag: it starts the rows, drops the strong references and lowers
// the flag, so later ticks return at once. Touches come back as the rows start to move, not when
// they arrive, and rows built from then on are placed at rest.
void SongDataCell::enterInOrder(std::vector<engine::RefPtr<SongDataCell>>& cells, engine::TableView* table)
{
    GDataManager& session = GDataManager::getInstance();
    if (!session.getEnableCellAction()) return;
    for (size_t k = 0; k < cells.size(); ++k) cells[k]->cellEnterAction(static_cast<int>(k));
    cells.clear();
    session.setEnableCellAction(false);
    if (table) table->setTouchEnabled(true);
}

// For rows that were built while the list still took touches, which placeRow put at their final
// height and fully visible.
void SongDataCell::updatePositionY()
{
    if (!m_rowRoot) return;
    m_rowRoot->setPositionY(m_rowRoot->getPositionY() - kEnterDrop);
    m_rowRoot->setOpacity(0);
}

void SongDataCell::onExit()
{
    // Empties the row when the cell leaves the stage; it shows nothing again until an initCell has
    // loaded a new layout.
    if (m_rowRoot) m_rowRoot->removeAllChildren();
    TableViewCell::onExit();
}

// ---- song row

void SongDataCell::initCell(const SongData& song, engine::TableView* tableView, SongListScene listKind,
                            SongChangedCallback songChanged, NoCoinsCallback noCoins)
{
    m_song = song;
    m_tableView = tableView;
    m_listKind = listKind;
    m_songChanged = std::move(songChanged);
    m_noCoins = std::move(noCoins);
    // Marks the cell as a song row: showTurnTable and showCompanion return for numbers below 1, so
    // the scene may call them on all its rows.
    m_countryNumber = 0;
    m_rowRoot = ui().getUIRootNode("SongItem.csb");
    if (!m_rowRoot) return;
    // The root is set so that it keeps its distance from the row's top whatever the height: 145 -
    // 72 = 73 for a plain row and 257 - 184 = 73 for the last. A country's last row, 153 high, is
    // raised by 4 here and its card by 4 more: 153 - 80 = 73.
    float y = m_isCnyLastCell && !m_isLastCell ? 76.f : 72.f;
    if (m_isLastCell) y += 112.f;
    placeRow(y);
    showSongData();
}

// The order matters at the end: fitNameBesideOffer measures the name and the visible buttons, so
// both have to be set by then. It is also called after an unlock, to exchange the offer for the
// play button.
void SongDataCell::showSongData()
{
    if (!m_rowRoot) return;
    showCellBackground();
    showCellSong();
    showCellOffer();
    fitNameBesideOffer();
}

// Cuts the name's box short of the nearest visible control at its height. Boxes are compared in
// the coordinates of the shared parent, so only direct siblings of the name are looked at. With
// the name from 150 to 450 and a button starting at 400, the right edge becomes 390 and the width
// 240.
void SongDataCell::fitNameBesideOffer()
{
    auto* name = dynamic_cast<engine::Text*>(ui().seekNodeByName(m_rowRoot, "Text_SongName"));
    if (!name || !name->getParent()) return;
    // The name's box reaches under the coin button and the star lock: a name that fills it would
    // run beneath them.
    const engine::Rect box = name->getBoundingBox();
    float right = box.getMaxX();
    for (const char* offer : {"ImgBtn_Like", "ImgBtn_Coin", "ImgBtn_AD", "ImgBtn_Play", "Img_Unlock_Bg"}) {
        const Node* node = name->getParent()->getChildByName(offer);
        if (!node || !node->isVisible()) continue;
        const engine::Rect other = node->getBoundingBox();
        // A control wholly above or below the name does not limit it; touching edges do not count
        // as overlap.
        if (other.getMaxY() <= box.getMinY() || other.getMinY() >= box.getMaxY()) continue;
        right = std::min(right, other.getMinX() - kNameGap);
    }
    // The box is only ever narrowed here, and the width stops at 0 if a control begins left of the
    // name.
    if (right < box.getMaxX()) name->setContentSize({std::max(0.f, right - box.getMinX()), box.size.height});
}

void SongDataCell::showCellBackground()
{
    Node* root = m_rowRoot;
    const int country = m_song.CountryId;
    const engine::Size win = engine::Director::getInstance().getWinSize();

    bool tallBand = false;
    if (ImageView* band = findImage(root, "Img_CellColor")) {
        if (m_listKind == SongListScene::Favorite) {
            band->setVisible(false);
        } else if (m_listKind == SongListScene::Main) {
            ui().loadImageTexture(band, format("main_img_cell_bg_color%d.png", country), false, TextureResType::Plist);
            const engine::Size picture = band->getTextureSize();
            band->setScale9Enabled(true);
            // Only a 2 by 2 patch at the middle of the picture is stretched, so its edges and
            // corners keep their shape at the width of the window.
            band->setCapInsets(engine::Rect(picture.width * 0.5f, picture.height * 0.5f, 2.f, 2.f));
            float height = 145.f;
            if (m_isCnyLastCell && !m_isLastCell) {
                height = 153.f;
                tallBand = true;
            }
            if (m_isLastCell) {
                height = 257.f;
                // Half of the extra 112: the root was raised by 112 for the last row, and a band
                // of 257 centred 56 lower covers the row from top to bottom.
                band->setPositionY(band->getPositionY() - 56.f);
            }
            band->setContentSize(engine::Size(win.width, height));
        } else {
            engine::log("Error SongListScene type: %d", static_cast<int>(m_listKind));
        }
    }
    if (ImageView* card = ui().initImageView(root, "Img_CellBg")) {
        ui().loadImageTexture(card, format("main_img_cell_bg%d.png", country), true, TextureResType::Plist);
        if (tallBand) card->setPositionY(card->getPositionY() + 4.f);
    }
}

void SongDataCell::showCellSong()
{
    Node* root = m_rowRoot;
    const int country = m_song.CountryId;
    setImage(root, "Img_Country", format("main_img_country_cd%d.png", country));
    setImage(root, "Img_Difficulty",
             format("main_img_difficulty%d.png", SongDataManager::getInstance().getSongDifficulty(m_song)));
    // With a best of 2, stars 1 and 2 get the filled picture and star 3 the empty one in the
    // country's colours.
    for (int i = 1; i <= 3; ++i) {
        if (m_song.BestStarNum >= i) setImage(root, format("Img_Star%d", i), "main_img_star.png", false);
        else setImage(root, format("Img_Star%d", i), format("main_img_star_bg%d.png", country));
    }

    if (ImageView* like = ui().initBtnImageView(
            root, "ImgBtn_Like", [this](Ref* sender) { onLikeBtnClick(sender); }, "like_click.mp3")) {
        like->setVisible(m_song.IsUnlock);
        // Lets the touch reach the table too, so the list can be dragged from a button; the tap
        // handler then checks for a drag.
        like->setSwallowTouches(false);
        ui().loadImageTexture(like, format("main_btn_like%d.png", m_song.IsLike ? 1 : 0), true, TextureResType::Plist);
    }
    if (engine::Text* name = ui().initText(root, "Text_SongName")) {
        name->setString(m_song.SongName);
        // Other country numbers keep the colour set in the layout.
        if (country >= 1 && country <= 4) name->setTextColor(songNameColor(country));
    }
    // Practice plays music already on hand: a song not downloaded yet is played once first.
    if (ImageView* practice =
            ui().initBtnImageView(root, "ImgBtn_Practice", [this](Ref* sender) { onPracticeBtnClick(sender); })) {
        FileManager& files = FileManager::getInstance();
        practice->setSwallowTouches(false);
        // Shown only for an unlocked song whose music and tile files are both on disk, and not in
        // the star unlock pop-up.
        practice->setVisible(m_song.IsUnlock && !m_isStartUnlockCell &&
                             files.checkFileExists(m_song.MusicPath + m_song.MusicFile) &&
                             files.checkFileExists(m_song.TilePath + m_song.TileFile));
    }
}

// Hides all the offers first and then shows those that fit, so a redraw after a purchase leaves no
// old button behind. Being unlocked outranks the unlock type: a bought song gets the play button
// whatever it once cost.
void SongDataCell::showCellOffer()
{
    Node* root = m_rowRoot;
    ImageView* play = ui().initBtnImageView(
        root, "ImgBtn_Play", [this](Ref* sender) { onPlayBtnClick(sender); }, "game_start.mp3");
    ImageView* ad = ui().initBtnImageView(root, "ImgBtn_AD", [this](Ref* sender) { onADBtnClick(sender); });
    ImageView* coin = ui().initBtnImageView(root, "ImgBtn_Coin", [this](Ref* sender) { onCoinBtnClick(sender); });
    for (ImageView* button : {play, ad, coin}) {
        if (!button) continue;
        button->setSwallowTouches(false);
        button->setVisible(false);
    }
    ImageView* lockBanner = findImage(root, "Img_Unlock_Bg");
    if (lockBanner) lockBanner->setVisible(false);
    setImage(root, "Img_Unlock_Text",
             "main_unlock_text_" + GetLanguageShortString(LocalDataManager::getInstance().getCurUserData().LanguageId) + ".png");
    if (Node* redPoint = ui().seekNodeByName(root, "Img_RedPoint")) redPoint->setVisible(false);

    if (m_song.IsUnlock) {
        if (play) play->setVisible(true);
        return;
    }
    switch (m_song.UnlockType) {
    case SongUnlockFree:
        if (play) play->setVisible(true);
        break;
    case SongUnlockCoins:
        if (coin) {
            coin->setVisible(true);
            ui().loadImageTexture(coin, format("main_btn_coin_%d.png", m_song.UnlockValue), true, TextureResType::Plist);
        }
        break;
    case SongUnlockVideo:
        // Several rows may offer a video, but the exposure is logged for the first one only; the
        // main scene lowers the flag when it is left.
        if (!GDataManager::getInstance().getShowRewardBtn()) {
            GDataManager::getInstance().setShowRewardBtn(true);
            logPosition("adv_btn_exposure", "MainPlay");
        }
        showOfferStars(ad);
        break;
    case SongUnlockStars: {
        // The lock and its number are shown only while stars are lacking: at 17 stars a song that
        // needs 20 shows 20, and a tap on the lock reports 3 missing.
        const bool short_ = LocalDataManager::getInstance().getCurUserData().TotalStarNum < m_song.UnlockValue;
        // A tap on the lock says how many stars are still missing.
        lockBanner = ui().initImageView(
            root, "Img_Unlock_Bg", [this](Ref* sender) { onStarLockClick(sender); }, false);
        if (lockBanner) lockBanner->setVisible(short_);
        if (engine::Text* stars = ui().initText(root, "Text_Unlock_Star")) {
            stars->setVisible(short_);
            stars->setString(Int2String(m_song.UnlockValue));
        }
        break;
    }
    case SongUnlockCoinsOrVideo:
        if (coin) {
            coin->setVisible(true);
            ui().loadImageTexture(coin, format("main_btn_coin_%d.png", m_song.UnlockValue), true, TextureResType::Plist);
        }
        showOfferStars(ad);
        break;
    default: engine::log("Vantor: unknown song unlock type: %d", m_song.UnlockType); break;
    }
}

void SongDataCell::showOfferStars(Node* adButton)
{
    if (!adButton) return;
    adButton->setVisible(true);
    for (int i = 1; i <= 3; ++i) {
        Node* star = ui().seekNodeByName(adButton, format("Img_AniStar%d", i));
        if (!star) continue;
        star->setVisible(true);
        star->setOpacity(0);
        // A row can be drawn more than once, so the former blinking is stopped before a new one
        // starts. Each star begins transparent and gets its own index, which sets the three apart.
        star->stopAllActions();
        star->runAction(CommonStarBlinkAction(i - 1));
    }
    adButton->runAction(CommonAdBtnScaleAction());
}

// Switches the red point and the star lock along with the like button, so passing true shows all
// three, whatever showCellOffer decided for the lock.
void SongDataCell::setLikeBtnVisible(bool visible)
{
    if (!m_rowRoot) return;
    if (ImageView* like = ui().initBtnImageView(
            m_rowRoot, "ImgBtn_Like", [this](Ref* sender) { onLikeBtnClick(sender); }, "like_click.mp3"))
        like->setVisible(visible);
    for (const char* name : {"Img_RedPoint", "Img_Unlock_Bg"})
        if (Node* node = ui().seekNodeByName(m_rowRoot, name)) node->setVisible(visible);
}

void SongDataCell::setIsStartUnlockCell(bool value)
{
    // Setting the flag hides the practice button at once on a row already drawn; clearing it does
    // not bring the button back until the row is drawn again.
    m_isStartUnlockCell = value;
    // The pop-up marks its rows after drawing them.
    if (Node* practice = m_rowRoot && value ? ui().seekNodeByName(m_rowRoot, "ImgBtn_Practice") : nullptr)
        practice->setVisible(false);
}

// Swells the button to 1.1 and back in 1.5 s, for as long as the button lives.
void SongDataCell::showPlayBtnAction()
{
    if (!m_rowRoot) return;
    ImageView* play = ui().initBtnImageView(
        m_rowRoot, "ImgBtn_Play", [this](Ref* sender) { onPlayBtnClick(sender); }, "game_start.mp3");
    if (!play) return;
    play->runAction(Decoration::create(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.75f, 1.1f), engine::ScaleTo::create(0.75f, 1.f)))));
}

// Also called with a null sender after a purchase or a watched video, to start the song just
// unlocked. The tap is logged before the lock is checked, so the log counts taps and not started
// songs.
void SongDataCell::onPlayBtnClick(Ref*)
{
    if (listDragging()) return;
    const int songId = m_song.SongId;
    if (m_isStartUnlockCell) {
        SdkTools::getInstance().logFBParamsEvent(
            "star_unlock_play", {FirebaseEventParam("Song_id", songId), FirebaseEventParam("page", "StartUnlockLayer")});
    } else {
        SdkTools::getInstance().logFBParamsEvent(
            "click_Play", {FirebaseEventParam("Song_id", songId),
                           FirebaseEventParam("page", m_listKind == SongListScene::Main ? "Main" : "Favorite")});
    }
    if (!m_song.IsUnlock) return;
    startSongOrSayWhy(m_song);
}

void SongDataCell::onPracticeBtnClick(Ref*)
{
    if (listDragging() || !m_song.IsUnlock) return;
    engine::Scene* scene = engine::Director::getInstance().getRunningScene();
    if (!scene) return;
    PracticeSetupLayer* layer = PracticeSetupLayer::createLayer(m_song, m_listKind == SongListScene::Main ? "Main" : "Favorite");
    // Added to the running scene and not to the row, which the table may reuse or drop while the
    // pop-up is open.
    if (layer) scene->addChild(layer, kPopupZOrder);
}

void SongDataCell::onStarLockClick(Ref*)
{
    // Worked out at the moment of the tap, since the total may have grown after the row was drawn;
    // with nothing missing, no toast appears.
    const int missing = m_song.UnlockValue - LocalDataManager::getInstance().getCurUserData().TotalStarNum;
    if (missing > 0) showToast(format(JsonManager::getInstance().getMultyLanString("star_lock_need").c_str(), missing));
}

void SongDataCell::onCoinBtnClick(Ref*)
{
    if (listDragging()) return;
    // Owned already (the row was drawn before it was bought): it plays, it is not sold again.
    if (m_song.IsUnlock) {
        onPlayBtnClick(nullptr);
        return;
    }
    // The unlock is made on a copy. Until the purchase is reported as done m_song stays locked, so
    // a failed one leaves the row as it was.
    SongData bought = m_song;
    bought.IsUnlock = true;
    const CoinManager::Purchase result = CoinManager::getInstance().buyWithCoins(m_song.UnlockValue, [&bought] {
        // Saving belongs to the purchase itself, which is why the record is written in here and
        // not after buyWithCoins returns.
        SongDataManager::getInstance().saveSongRecord(bought);
        return true;
    });
    if (result == CoinManager::Purchase::TooFewCoins) {
        // Too few coins: the list decides what to offer, and the main scene opens its coin frame.
        if (m_noCoins) m_noCoins(nullptr);
        return;
    }
    if (result != CoinManager::Purchase::Bought) return;
    m_song = bought;
    // A song that will not start leaves the player here: the row shows what they now own.
    showSongData();
    // The scene's copy of the song is brought up to date before play may lead away from the list.
    if (m_songChanged) m_songChanged(m_song);
    onPlayBtnClick(nullptr);
}

void SongDataCell::onADBtnClick(Ref*)
{
    if (listDragging()) return;
    showRewardVideo("MainPlay", &SongDataCell::onRewardAdViewCallback);
}

// Shared by song unlocks and box claims; onViewed names the method that pays out. The click is
// logged even if no video is ready, in which case a toast is all that follows.
void SongDataCell::showRewardVideo(const char* position, void (SongDataCell::*onViewed)())
{
    logPosition("adv_btn_click", position);
    SdkTools& sdk = SdkTools::getInstance();
    if (!sdk.isRewardAdLoaded()) {
        showToast(JsonManager::getInstance().getMultyLanString("tip_text1"));
        return;
    }
    // The row may have scrolled away or the scene changed by the time the video ends.
    engine::WeakRef<SongDataCell> self(this);
    sdk.showRewardAd(
        [self, onViewed] {
            if (SongDataCell* cell = self.get()) (cell->*onViewed)();
        },
        nullptr);
}

// Goes the same way as a coin purchase, without the payment: save the unlock, redraw the row, tell
// the list, start the song.
void SongDataCell::onRewardAdViewCallback()
{
    SdkTools& sdk = SdkTools::getInstance();
    sdk.logFBParamsEvent("adv_unlock_songs", {FirebaseEventParam("Song_id", m_song.SongId)});
    logPosition("adv_show_success", "MainPlay");
    m_song.IsUnlock = true;
    SongDataManager::getInstance().saveSongRecord(m_song);
    showSongData();
    if (m_songChanged) m_songChanged(m_song);
    onPlayBtnClick(nullptr);
}

void SongDataCell::onLikeBtnClick(Ref*)
{
    if (listDragging()) return;
    // The new state is saved before the list hears of it, so a list that reads its songs again
    // finds the like already changed.
    m_song.IsLike = !m_song.IsLike;
    SongDataManager::getInstance().saveSongRecord(m_song);
    if (ImageView* like = findImage(m_rowRoot, "ImgBtn_Like"))
        ui().loadImageTexture(like, format("main_btn_like%d.png", m_song.IsLike ? 1 : 0), true, TextureResType::Plist);
    // The list may reload and so re-initialise this very cell from inside the callback: call
    // a copy, with a copy of the song.
    const SongChangedCallback changed = m_songChanged;
    const SongData song = m_song;
    if (changed) changed(song);
}

void SongDataCell::onAnimalClick(Ref*) {}

// ---- country row

int SongDataCell::countryProgressPercent(int stars)
{
    // Maps stars to the bar in three straight stretches with jumps between them: 5 stars give 3, 6
    // give 14, 14 give 45, 15 give 56, 23 give 89, and from 24 the bar is full. Fractions are cut
    // off, so 10 stars, 29.5, show as 29.
    const float s = static_cast<float>(stars);
    float percent = 100.f;
    if (stars <= 5) percent = s / 5.f * 3.f;
    else if (stars <= 14) percent = 14.f + (s - 6.f) * 0.125f * 31.f;
    else if (stars <= 23) percent = 56.f + (s - 15.f) * 0.125f * 33.f;
    return static_cast<int>(percent);
}

// Turns the cell into a country row. The number has to be set before showCountryData, which looks
// up stars, boxes and pictures by it.
void SongDataCell::initCell(Node* popupParent, int countryNumber, engine::TableView* tableView, BoxClaimCallback boxClaim)
{
    m_popupParent = popupParent;
    m_countryNumber = countryNumber;
    m_tableView = tableView;
    m_boxClaim = std::move(boxClaim);
    // -1 means that no box is being claimed; onBoxClaimClick returns on it.
    m_pendingBox = -1;
    // The tip animations belonged to the layout being replaced, so none of them counts as running
    // any more.
    m_tipPlaying = {};
    m_rowRoot = ui().getUIRootNode(kCountryLayout);
    if (!m_rowRoot) return;
    // About half of the 659 a country row is high, which centres the layout in it.
    placeRow(329.f);
    showCountryData();
}

// Rebuilds the box states from two sources. The preference holds one number per box, country times
// ten plus state, joined by &: 21 is a claimed box of country 2, and 20 a closed one. Claims
// recorded in the database are then laid over this country's boxes; they can only turn a box to
// claimed, never back.
void SongDataCell::readBoxStates()
{
    std::vector<int> values;
    Split2Int(LocalDataManager::getInstance().getUserStringValue("star_box_progress", DefaultBoxProgress), values, "&");
    // A short text (written before a country was added) gets closed boxes for what it lacks,
    // each slot for its own country, so no country is left without boxes to claim.
    while (values.size() < 12) values.push_back((static_cast<int>(values.size()) / BoxCount + 1) * 10);
    m_boxStates.clear();
    // Cleared first, because a reused cell would otherwise append its new states to the old ones.
    for (int v : values) m_boxStates[v / 10].push_back(v % 10);
    // A claim whose preference a kill cut short is in the database.
    if (m_countryNumber < 1) return;
    auto states = m_boxStates.find(m_countryNumber);
    if (states == m_boxStates.end()) return;
    for (int box : LocalDataManager::getInstance().loadStarBoxRecord(m_countryNumber))
        if (box >= 0 && box < static_cast<int>(states->second.size())) states->second[static_cast<size_t>(box)] = 1;
}

// Writes back the states of all countries, not just this row's, since they share one text. Each
// number is followed by &, and the last one is taken off so that no empty entry trails.
void SongDataCell::storeBoxStates() const
{
    std::string text;
    for (const auto& [country, states] : m_boxStates)
        for (int state : states) text += format("%d%d&", country, state);
    if (!text.empty()) text.pop_back();
    LocalDataManager::getInstance().setUserStringValue("star_box_progress", text);
}

// Squashes and stretches for half a second, rests for another half and repeats. Each round ends at
// scale 1, so the next starts from the normal shape.
engine::Action* SongDataCell::boxWobbleAction()
{
    return Decoration::create(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.15f, 1.2f, 0.8f), engine::ScaleTo::create(0.1f, 1.f, 1.f),
        engine::ScaleTo::create(0.15f, 1.1f, 0.9f), engine::ScaleTo::create(0.1f, 1.f, 1.f), engine::DelayTime::create(0.5f))));
}

void SongDataCell::showCountryData()
{
    if (!m_rowRoot) return;
    Node* root = m_rowRoot;
    // Has to run before the boxes are drawn below, which take their picture and tap handler from
    // m_boxStates.
    readBoxStates();
    showCompanion();
    if (ImageView* picture = ui().initImageView(root, "Img_CellBg"))
        ui().loadImageTexture(picture, format("main_img_country%d.jpg", m_countryNumber), true, TextureResType::Local);

    const int stars = SongDataManager::getInstance().getCountryStarNum(m_countryNumber);
    if (auto* bar = dynamic_cast<engine::Slider*>(ui().seekNodeByName(root, "Slider_Progress"))) {
        // The slider only displays progress, so the player must not be able to move it.
        bar->setTouchEnabled(false);
        bar->setPercent(countryProgressPercent(stars));
    }
    if (engine::Text* count = ui().initText(root, "Text_StarNum")) count->setString(format("%d/%d", stars, CountryMaxStars));

    const auto states = m_boxStates.find(m_countryNumber);
    for (int i = 0; i < BoxCount; ++i) {
        // A box without a known state is left as the layout has it, with no handler.
        if (states == m_boxStates.end() || i >= static_cast<int>(states->second.size())) continue;
        const int state = states->second[static_cast<size_t>(i)];
        const std::string name = format("Img_Box%d", i + 1);
        ImageView* box = nullptr;
        // Three cases: a claimed box gets no handler, one whose star threshold is reached wobbles
        // and opens the claim pop-up, and any other shows a tip with the stars it needs.
        if (state != 0) {
            box = ui().initImageView(root, name);
        } else if (stars >= BoxStarThresholds[static_cast<size_t>(i)]) {
            box = ui().initImageView(
                root, name, [this, i](Ref*) { onBoxClick(i); }, true, "box_click.mp3");
            if (box) box->runAction(boxWobbleAction());
        } else {
            box = ui().initImageView(root, name, [this, i](Ref*) { onBoxTipClick(i); });
        }
        // The picture's name joins box number and state: box 2 when claimed is
        // main_img_box_21.png.
        if (box) ui().loadImageTexture(box, format("main_img_box_%d%d.png", i + 1, state), true, TextureResType::Plist);
        if (engine::Text* hint = ui().initText(root, format("Text_Value_BoxTip%d", i + 1)))
            hint->setString(JsonManager::getInstance().getCountString("map_box_tip", BoxStarThresholds[static_cast<size_t>(i)]));
    }

    ImageView* pullRod = ui().initBtnImageView(root, "ImgBtn_PullRod", [this](Ref* sender) { onPullRodClick(sender); });
    if (pullRod) pullRod->runAction(boxWobbleAction());
    showTurnTable();
    ui().initBtnImageView(root, "ImgBtn_Animal", [this](Ref* sender) { onAnimalShopClick(sender); });
}

// Offers the wheel only while an interstitial is loaded and turns are left. The main scene calls
// it again when the ad state changes, so it must be able to hide the node as well as show it.
void SongDataCell::showTurnTable()
{
    if (!m_rowRoot || m_countryNumber < 1) return;
    Node* turnTable = ui().seekNodeByName(m_rowRoot, "Node_TurnTable");
    if (!turnTable) return;
    const int left = LocalDataManager::getInstance().getTurnTableLeftNum();
    const bool shown = SdkTools::getInstance().isFullAdLoaded() && left > 0;
    turnTable->setVisible(shown);
    if (!shown) return;
    ui().playStudioAnimation(turnTable, kCountryLayout, "TableRotate", true, nullptr);
    ui().initBtnImageView(turnTable, "ImgBtn_TurnTable", [this](Ref* sender) { onTurnTableClick(sender); });
    if (engine::Text* num = ui().initText(turnTable, "Text_Num")) num->setString(Int2String(left));
}

// Stands apart from showCountryData so that the scene can refresh the companion alone after the
// daily sign. The number is padded to two digits: 3 becomes 03.
void SongDataCell::showCompanion()
{
    if (!m_rowRoot || m_countryNumber < 1) return;
    const int animalId = LocalDataManager::getInstance().getCurUserData().AnimalId;
    if (ImageView* animal = ui().initImageView(m_rowRoot, "Img_Animal", [this](Ref* sender) { onAnimalClick(sender); }))
        ui().loadImageTexture(animal, format("main_img_animal_%.2d.png", animalId), true, TextureResType::Plist);
}

// Plays the tip's picture and its text with the same clip. Only the picture's end is listened for;
// until then m_tipPlaying makes further taps on this box do nothing, while the other boxes still
// answer.
void SongDataCell::onBoxTipClick(int box)
{
    if (box < 0 || box >= BoxCount || m_tipPlaying[static_cast<size_t>(box)] || !m_rowRoot) return;
    const int n = box + 1;
    const std::string clip = format("ShowBoxTip%d", n);
    Node* tip = ui().seekNodeByName(m_rowRoot, format("Img_BoxTip%d", n));
    if (!tip) return;
    tip->setVisible(true);
    engine::WeakRef<SongDataCell> self(this);
    ui().playStudioAnimation(tip, kCountryLayout, clip, false, [self, box] {
        if (SongDataCell* cell = self.get()) cell->onBoxTipActionDone(box);
    });
    if (Node* value = ui().seekNodeByName(m_rowRoot, format("Text_Value_BoxTip%d", n)))
        ui().playStudioAnimation(value, kCountryLayout, clip, false, nullptr);
    m_tipPlaying[static_cast<size_t>(box)] = true;
}

void SongDataCell::onBoxTipActionDone(int box)
{
    if (box >= 0 && box < BoxCount) m_tipPlaying[static_cast<size_t>(box)] = false;
}

// Opens the claim pop-up for one box; no coins are paid yet. The box is remembered in
// m_pendingBox, from where onBoxClaimClick takes it, whether the claim comes directly or after a
// video.
void SongDataCell::onBoxClick(int box)
{
    Node* parent = m_popupParent.get();
    if (!parent || !m_rowRoot || box < 0 || box >= BoxCount) return;
    m_pendingBox = box;
    if (ImageView* image = findImage(m_rowRoot, format("Img_Box%d", box + 1))) {
        // Stopping the wobble can leave the box squashed, so its scale is reset. With its touches
        // off, a second tap cannot open another pop-up.
        image->stopAllActions();
        image->setScale(1.f, 1.f);
        image->setTouchEnabled(false);
    }
    Node* popup = ui().getUIRootNode("SongStarBox.csb");
    if (!popup) return;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    popup->setPosition(win.width * 0.5f, win.height * 0.5f);
    parent->addChild(popup, kBoxPopupZOrder);
    m_boxPopup = popup;
    SdkTools& sdk = SdkTools::getInstance();
    if (sdk.isBannerAdVisible()) logPosition("banner_show_success", "StarBox");

    if (ImageView* mask = ui().scale9MaskImg(popup, true)) mask->setPosition(0.f, 0.f);
    setImage(popup, "Img_CoinValue", format("main_img_box_value_%d.png", box + 1));
    ui().playStudioAnimation(ui().seekNodeByName(popup, "Node_Box"), "SongStarBox.csb", "ShowCoin", false, nullptr);

    // The pop-up lives in the scene, not in this row: it holds the row weakly.
    engine::WeakRef<SongDataCell> self(this);
    ImageView* claim = ui().initBtnImageView(popup, "ImgBtn_Claim", [self](Ref*) {
        if (SongDataCell* cell = self.get()) cell->onBoxClaimClick(1);
    });
    ImageView* claim3 = ui().initBtnImageView(popup, "ImgBtn_Claim3", [self](Ref* sender) {
        if (SongDataCell* cell = self.get()) cell->onBoxTripleClaimClick(sender);
    });
    const JsonManager& json = JsonManager::getInstance();
    // For other languages the plain claim picture is made transparent and the translated captions
    // are written as text; in English the pictures are shown instead.
    if (!isEnglish()) {
        if (engine::Text* title = ui().initText(claim3, "Text_Title"))
            title->setString(json.getMultyLanString("coin_claim") + " x3");
        if (claim) claim->setOpacity(0);
        if (engine::Text* text = ui().initText(popup, "Text_Claim")) text->setString(json.getMultyLanString("coin_claim"));
    } else {
        if (Node* title = ui().seekNodeByName(claim3, "Img_Title")) title->setVisible(true);
        if (claim) claim->setOpacity(255);
    }
    logPosition("adv_btn_exposure", "StarBox");
}

void SongDataCell::onBoxTripleClaimClick(Ref*) { showRewardVideo("StarBox", &SongDataCell::onRewardAdViewCallback2); }

// Reached only once the video was watched: the same claim as the plain button, with the coins
// tripled.
void SongDataCell::onRewardAdViewCallback2()
{
    logPosition("adv_show_success", "StarBox");
    onBoxClaimClick(3);
}

// Pays the pending box once. A claim that goes through ends by setting m_pendingBox to -1, so a
// second call returns at the first line.
void SongDataCell::onBoxClaimClick(int multiplier)
{
    if (m_pendingBox < 0 || m_pendingBox >= BoxCount) return;
    const int box = m_pendingBox;
    // The event table has four entries, for countries 1 to 4; other countries are paid without
    // this event.
    if (m_countryNumber >= 1 && m_countryNumber <= 4)
        SdkTools::getInstance().logFBParamsEvent(kBoxClaimEvents[m_countryNumber - 1], {FirebaseEventParam("Stars", box + 1)});
    if (Node* popup = m_boxPopup.get()) {
        // Both buttons go off together, so the plain and the tripled claim cannot both be started
        // while this one runs.
        for (const char* name : {"ImgBtn_Claim", "ImgBtn_Claim3"})
            if (ImageView* button = findImage(popup, name)) button->setTouchEnabled(false);
    }
    // The box and its coins land together: a kill between them neither loses the coins nor
    // leaves the box to pay again. The preference follows.
    const int coins = BoxCoins[static_cast<size_t>(box)] * multiplier;
    LocalDataManager& store = LocalDataManager::getInstance();
    // Read before the transaction adds the coins, so the scene can be told the balance the player
    // last saw.
    const int coinsBefore = store.getCurUserData().Coin;
    const bool stored = store.runTransaction([&] {
        if (m_countryNumber > 0) store.insertStarBoxRecord(m_countryNumber, box);
        // Works on a copy of the user data taken inside the transaction and writes it back whole,
        // so the coins are added to the balance of that moment.
        UserData user = store.getCurUserData();
        user.Coin += coins;
        store.updateUserData(user);
        return true;
    });
    if (!stored) {
        // Nothing was paid: the box stays to be claimed.
        if (Node* popup = m_boxPopup.get()) {
            // m_pendingBox is still set at this point, so with the buttons back on the next tap
            // tries the same box again.
            for (const char* name : {"ImgBtn_Claim", "ImgBtn_Claim3"})
                if (ImageView* button = findImage(popup, name)) button->setTouchEnabled(true);
        }
        return;
    }
    if (m_countryNumber > 0) {
        auto states = m_boxStates.find(m_countryNumber);
        if (states != m_boxStates.end() && box < static_cast<int>(states->second.size())) {
            // Only now, with the claim in the database, is the preference changed. If it is never
            // written, readBoxStates still finds the claim in the database.
            states->second[static_cast<size_t>(box)] = 1;
            storeBoxStates();
        }
    }
    if (m_boxClaim) {
        engine::WeakRef<SongDataCell> self(this);
        // Held apart from the cell: should the row be gone when the coins have landed, the pop-up
        // still has to be taken off the scene.
        engine::WeakRef<Node> popup = m_boxPopup;
        m_boxClaim(coins, coinsBefore, [self, popup] {
            if (SongDataCell* cell = self.get()) cell->onGetCoinActionDone();
            else if (Node* node = popup.get()) node->removeFromParent();
        });
    }
    if (ImageView* image = findImage(m_rowRoot, format("Img_Box%d", box + 1))) {
        image->setTouchEnabled(false);
        // The drawn row is corrected by hand, as the country row is not rebuilt after a claim: the
        // box gets its claimed picture and takes no more touches.
        ui().loadImageTexture(image, format("main_img_box_%d1.png", box + 1), true, TextureResType::Plist);
    }
    m_pendingBox = -1;
}

// The pop-up stays until the scene reports that the coins have arrived; if it has gone already,
// only the reference is cleared.
void SongDataCell::onGetCoinActionDone()
{
    if (Node* popup = m_boxPopup.get()) popup->removeFromParent();
    m_boxPopup = nullptr;
}

void SongDataCell::onPullRodClick(Ref*)
{
    // Logged first, because this row belongs to the scene that is about to be replaced.
    SdkTools::getInstance().logFBNullParamEvent("click_pullrod");
    Navigation::getInstance().replaceScene(Destination::SlotReel);
}

void SongDataCell::onTurnTableClick(Ref*)
{
    SdkTools::getInstance().logFBNullParamEvent("click_turntable");
    Navigation::getInstance().replaceScene(Destination::LuckyWheel);
}

void SongDataCell::onAnimalShopClick(Ref*)
{
    NavigationArgs args;
    // The country of this row; the row's song is left over from whatever row the cell drew before.
    args.countryId = m_countryNumber;
    Navigation::getInstance().replaceScene(Destination::Animals, args);
}

} // namespace melodrift
