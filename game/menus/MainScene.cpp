// The list model is 31 rows per country (its header, then its 30 songs) and one tall last row
// that keeps the final song clear of the tab bar.
#include "game/menus/MainScene.h"

#include "engine/scene/Director.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Text.h"
#include "game/bonus/DailySignLayer.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/GDataManager.h"
#include "game/core/Helpers.h"
#include "game/menus/SongDataCell.h"
#include "game/menus/StarUnlockLayer.h"
#include "game/sdk/PlatformFunc.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/CoinManager.h"
#include "game/ui/TopBar.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <cmath>

namespace melodrift {

using engine::Ref;

namespace {

// Builds the scrolling song list and decides which pop-ups greet the player. initData loads the
// songs and unlocks those the star total already reaches, initRes sets up the layout, and the list
// itself is created only when the enter transition has finished. From then on the table asks for
// rows by number, and songIndexForRow turns a row number into an index of m_songs. Rows report
// their changes through callbacks, which keep m_songs in step with what the cells have saved.
// Leaving the scene stops the two schedules and clears the pointers that later calls test.
constexpr const char* kEnterKey = "MainScene::cellEnterInOrder";
constexpr const char* kTurnTableKey = "MainScene::checkTurnTableOffer";
constexpr int64_t kDaySeconds = 86400;

UIHelper& ui() { return UIHelper::getInstance(); }

void logPosition(const char* event, const char* position)
{
    SdkTools::getInstance().logFBParamsEvent(event, {FirebaseEventParam("Position", position)});
}

// Songs already unlocked do not count, so a pass that runs again finds just the songs that have
// come within reach since.
bool reachableByStars(const SongData& song, int totalStars)
{
    return !song.IsUnlock && song.UnlockType == SongUnlockStars && song.UnlockValue <= totalStars;
}

} // namespace

MainScene* MainScene::createScene() { return createAndInit(new MainScene); }

void MainScene::initData()
{
    // enterInOrder lets the rows in only while this flag is on and switches it off itself. Without
    // raising it here the rows of a new scene could stay transparent and the list without touches.
    GDataManager::getInstance().setEnableCellAction(true);
    SongDataManager& songs = SongDataManager::getInstance();
    songs.loadAllSongs();
    m_songs = songs.getAllSongList();
    m_starUnlockSongs.clear();

    // Songs the player's stars already reach are unlocked once, in a pass of their own.
    LocalDataManager& local = LocalDataManager::getInstance();
    const int totalStars = local.getCurUserData().TotalStarNum;
    // Up to two played songs, this pass runs whenever the scene is set up, and each song it
    // unlocks is listed for the pop-up. It sets the flag as well, so the one-time pass below does
    // not follow once a third song has been played.
    if (songs.getPlayedSongNum() <= 2) {
        local.setUserBoolValue("is_first_star_unlock", true);
        for (SongData& song : m_songs) {
            if (!reachableByStars(song, totalStars)) continue;
            song.IsUnlock = true;
            m_starUnlockSongs.push_back(song);
            songs.saveSongRecord(song);
        }
    } else if (!local.getUserBoolValue("is_first_star_unlock", false)) {
        local.setUserBoolValue("is_first_star_unlock", true);
        // Walking from the end makes the two songs kept for the pop-up the last ones of the list;
        // the others are unlocked and saved all the same. With songs 3, 8 and 12 in reach, all
        // three are saved and 12 and 8 are shown.
        for (auto song = m_songs.rbegin(); song != m_songs.rend(); ++song) {
            if (!reachableByStars(*song, totalStars)) continue;
            song->IsUnlock = true;
            songs.saveSongRecord(*song);
            if (m_starUnlockSongs.size() < 2) m_starUnlockSongs.push_back(*song);
        }
    }
    // The manager's list replaces the local copies that were changed above.
    m_songs = songs.getAllSongList();
}

void MainScene::initRes()
{
    m_root = ui().getUIRootNode("MainScene.csb");
    // Without the layout the scene stays up but empty: screenAdaptation and showSongList test
    // m_root before they use it.
    if (!m_root) return;
    addChild(m_root);
    ui().initImageView(m_root, "Img_CoinBg", [this](Ref* sender) { onCoinImgClick(sender); });
    ui().initImageView(m_root, "Img_AdCoin", [this](Ref* sender) { onAdImgClick(sender); });
    m_tabBar.bind(m_root);
    logPosition("adv_btn_exposure", "MainAddCoins");
}

void MainScene::screenAdaptation()
{
    if (!m_root) return;
    ui().scale9CoinStarBg(m_root);
    ui().raiseTopOverBottom(m_root);
}

void MainScene::onEnterTransitionDidFinish()
{
    BaseScene::onEnterTransitionDidFinish();
    SdkTools::getInstance().logFBNullParamEvent("show_Main");
    showCoinAndStar();
    showSongList();
    // Read right after the rows were built, as the state they were drawn with; checkTurnTableOffer
    // redraws the wheel only when the answer changes from this.
    m_fullAdReady = SdkTools::getInstance().isFullAdLoaded();
    schedule([this](float dt) { checkTurnTableOffer(dt); }, 1.f, kTurnTableKey);
    SdkTools::getInstance().setBannerAdVisible(false, nullptr);
    // The two pop-ups do not stack: when the sign layer is shown, the star pop-up waits for its
    // close callback.
    if (!showSignLayer()) showStarUnlockView();
}

void MainScene::onLanguageChanged()
{
    BaseScene::onLanguageChanged();
    // The rows' captions; the list stays where it was scrolled.
    if (m_tableView) m_tableView->reloadData();
}

void MainScene::onExitTransitionDidStart()
{
    unschedule(kEnterKey);
    unschedule(kTurnTableKey);
    // Song rows log a video button's exposure only while this flag is off, so the next list can
    // log it again.
    GDataManager::getInstance().setShowRewardBtn(false);
    // The vector holds its cells strongly, so a scene left before the rows flew in has to let go
    // of them here.
    for (auto& cell : m_enteringCells) cell->removeFromParent();
    m_enteringCells.clear();
    if (m_tableView) m_tableView->removeAllChildren();
    if (m_root) m_root->removeFromParent();
    // A video that ends after the scene has left finds nothing to refresh.
    m_tableView = nullptr;
    m_root = nullptr;
    BaseScene::onExitTransitionDidStart();
}

// ---- top bar

void MainScene::showCoinAndStar() { TopBar::showCoinAndStar(m_root); }

void MainScene::onCoinImgClick(Ref*)
{
    TopBar::showGetCoinFrame(*this, m_root);
    if (SdkTools::getInstance().isBannerAdVisible()) logPosition("banner_show_success", "AddCoins");
}

void MainScene::onAdImgClick(Ref*)
{
    // With no video left the tap ends here and is not logged as a click.
    if (!TopBar::hasCoinVideoLeft(*this)) return;
    logPosition("adv_btn_click", "MainAddCoins");
    TopBar::showCoinVideo(*this, m_root);
}

// ---- the list

void MainScene::showSongList()
{
    if (m_tableView || !m_root) return;
    const engine::Size win = engine::Director::getInstance().getWinSize();
    engine::Node* panel = ui().seekNodeByName(m_root, "Panel_TabelView");
    if (!panel) return;
    // Adaptation lifted the layout's children by the offset; the list itself fills the window
    // up to the notch, below which the top bar has come down.
    const engine::Size view(win.width, win.height - static_cast<float>(GDataManager::getInstance().getTopNotchHeight()));
    panel->setContentSize(view);
    if (engine::Node* parent = panel->getParent()) panel->setPosition(parent->convertToNodeSpace(engine::Vec2()));
    m_tableView = ui().addVerticalTableView(panel, this, this, view);
    m_tableView->setBounceable(false);
    m_tableView->reloadData();
    m_tableView->setContentOffset(engine::Vec2(0.f, static_cast<float>(calcCurOffset())), false);

    m_enteringCells.clear();
    // Switched off only after the reload. Rows built while touches are off are already lowered by
    // placeRow, and updatePositionY would lower them a second time, leaving them 50 below their
    // place after the entry.
    m_tableView->setTouchEnabled(false);
    // A remembered song beyond a shrunk catalogue leaves the list at its top; the rows still
    // fly in, and that is what gives the list its touches back.
    bool seenVisible = false;
    const int rows = numberOfCellsInTableView(m_tableView);
    // Collects the one run of rows that have a cell. If rows 40 to 48 are on screen, 0 to 39 are
    // skipped, nine cells are taken and the loop ends at 49.
    for (int row = 0; row < rows; ++row) {
        auto* cell = dynamic_cast<SongDataCell*>(m_tableView->cellAtIndex(row));
        if (!cell) {
            if (seenVisible) break;
            continue;
        }
        seenVisible = true;
        cell->updatePositionY();
        m_enteringCells.emplace_back(cell);
    }
    schedule([this](float dt) { cellEnterInOrder(dt); }, kEnterKey);
}

void MainScene::cellEnterInOrder(float) { SongDataCell::enterInOrder(m_enteringCells, m_tableView); }

// Finds the offset that brings the last played song near the middle of the view. For 45 it adds 45
// * 145 = 6525 for songs and ceil(45 / 30) = 2 country rows of 659, together 7843, to the top
// offset, then takes off half the view height.
int MainScene::calcCurOffset()
{
    if (!m_tableView) return 0;
    const float top = m_tableView->getContentOffset().y;
    // Measured as without a notch: the list has lost the notch at its top, and the rows above
    // the song keep their place below the top bar.
    const float viewHeight =
        m_tableView->getViewSize().height + static_cast<float>(GDataManager::getInstance().getTopNotchHeight());
    const int last = LocalDataManager::getInstance().lastPlayedSongIdx();
    float y = top;
    if (last <= static_cast<int>(m_songs.size())) {
        y = top + static_cast<float>(last) * SongRowHeight +
            std::ceil(static_cast<float>(last) / SongsPerCountry) * CountryRowHeight - viewHeight * 0.5f;
        // Keeps the result between the top offset and 0, the two ends of the scroll range; for the
        // first songs, subtracting half a view would go past the top.
        y = std::max(std::min(y, 0.f), top);
    }
    return static_cast<int>(y);
}

// Takes off one for each country row up to this one. Row 1 gives 1 - 31 / 31 = 0, row 30 gives 29,
// and row 32 gives 32 - 62 / 31 = 30, the first song of the second country.
int MainScene::songIndexForRow(int row) const
{
    if (row % RowsPerCountry == 0) return -1;
    return row - (row + RowsPerCountry - 1) / RowsPerCountry;
}

// Four countries of 30 songs give 120 + 4 = 124 rows, 0 to 123: four country rows and the songs,
// the last of which is the tall row.
int MainScene::numberOfCellsInTableView(engine::TableView*) { return static_cast<int>(m_songs.size()) + 4; }

engine::Size MainScene::tableCellSizeForIndex(engine::TableView*, int idx)
{
    const float width = engine::Director::getInstance().getWinSize().width;
    const int songs = static_cast<int>(m_songs.size());
    if (idx % RowsPerCountry == 0) return {width, CountryRowHeight};
    // Has to come before the test for a country's last song. With 120 songs, row 123 passes both,
    // as 123 % 31 is 30, and it must get the tall height.
    if (idx >= songs + 3) return {width, LastRowHeight};
    if (idx % RowsPerCountry == RowsPerCountry - 1) return {width, CountryLastSongRowHeight};
    return {width, SongRowHeight};
}

engine::TableViewCell* MainScene::tableCellAtIndex(engine::TableView* table, int idx)
{
    auto* cell = dynamic_cast<SongDataCell*>(table->dequeueCell());
    if (!cell) cell = SongDataCell::create();
    cell->setLocalZOrder(idx);
    cell->removeAllChildren();
    // Both flags are set before initCell, which places the row by them; a reused cell still
    // carries those of its former row.
    cell->setIsLastCell(false);
    cell->setIsCnyLastCell(false);
    if (idx % RowsPerCountry == 0) {
        engine::WeakRef<MainScene> self(this);
        cell->initCell(this, idx / RowsPerCountry + 1, table, [self](int amount, int coinsBefore, std::function<void()> done) {
            if (MainScene* scene = self.get()) scene->onStarBoxClaimClick(amount, coinsBefore, std::move(done));
        });
        return cell;
    }
    const int songIndex =
        idx >= static_cast<int>(m_songs.size()) + 3 ? static_cast<int>(m_songs.size()) - 1 : songIndexForRow(idx);
    // An empty catalogue still has four rows; those after the country row end here as blank cells.
    if (songIndex < 0 || songIndex >= static_cast<int>(m_songs.size())) return cell;
    cell->setIsLastCell(songIndex == static_cast<int>(m_songs.size()) - 1);
    cell->setIsCnyLastCell(songIndex % SongsPerCountry == SongsPerCountry - 1);
    cell->initCell(
        m_songs[static_cast<size_t>(songIndex)], table, SongListScene::Main,
        [this](const SongData& song) { onSongDataChanged(song); }, [this](Ref* sender) { onCoinImgClick(sender); });
    return cell;
}

void MainScene::scrollViewDidScroll(engine::ScrollView* view)
{
    // The buttons in the rows let touches through to the list, so the cells read this flag to
    // ignore a tap that is really a drag.
    GDataManager::getInstance().setIsScrollviewScroll(view->isDragging());
}

// The row has stored the coins before it calls this, so the current balance already includes them;
// that is why the balance from before is handed on.
void MainScene::onStarBoxClaimClick(int amount, int coinsBefore, std::function<void()> done)
{
    const engine::Size win = engine::Director::getInstance().getWinSize();
    const float offset = GDataManager::getInstance().getOffset();
    CoinManager::getInstance().showStoredCoin(
        "main_img_coin.png", this, amount, engine::Vec2(win.width * 0.5f, win.height * 0.5f + offset),
        ui().seekNodeByName(m_root, "Img_IconCoin"), ui().initText(m_root, "Text_Coin"), std::move(done), coinsBefore);
}

void MainScene::onSongDataChanged(const SongData& song)
{
    // A cell scrolled back into view is drawn from this copy; left unchanged, it would offer a
    // bought song for sale again.
    for (SongData& entry : m_songs) {
        if (entry.SongId != song.SongId) continue;
        entry = song;
        return;
    }
}

// ---- pop-ups on arrival

bool MainScene::showSignLayer()
{
    GDataManager& session = GDataManager::getInstance();
    if (session.getIsNovice()) return false;
    if (!session.getCheckSign()) return false;
    // The check is used up even if the player has signed today, so coming back to this screen does
    // not repeat it until the flag is raised again.
    session.setCheckSign(false);
    const int64_t now = PlatformFunc::getUnixTimeSecond();
    // Compares whole days counted in UTC, not 24 hours: a sign at second 172799 is day 1, and one
    // second later day 2 has begun. A stored day ahead of the clock also counts as signed.
    if (LocalDataManager::getInstance().getCurUserData().LastSignTime / kDaySeconds >= now / kDaySeconds) return false;
    DailySignLayer* layer =
        DailySignLayer::createLayer(ui().seekNodeByName(m_root, "Img_IconCoin"), ui().initText(m_root, "Text_Coin"));
    if (!layer) return false;
    engine::WeakRef<MainScene> self(this);
    layer->setSignCloseCallback([self] {
        if (MainScene* scene = self.get()) scene->onSignCloseCallback();
    });
    addChild(layer);
    return true;
}

void MainScene::onSignCloseCallback()
{
    // The seventh day may have given a new companion: the rows on screen carry it at once.
    if (m_tableView) {
        for (Node* child : m_tableView->getContainer()->getChildren())
            if (auto* row = dynamic_cast<SongDataCell*>(child)) row->showCompanion();
    }
    showStarUnlockView();
}

void MainScene::checkTurnTableOffer(float)
{
    const bool ready = SdkTools::getInstance().isFullAdLoaded();
    // Without a list the change is not recorded, so it is still seen as new once there are rows to
    // redraw. Song rows ignore the call.
    if (ready == m_fullAdReady || !m_tableView) return;
    m_fullAdReady = ready;
    for (Node* child : m_tableView->getContainer()->getChildren())
        if (auto* row = dynamic_cast<SongDataCell*>(child)) row->showTurnTable();
}

void MainScene::showStarUnlockView()
{
    if (m_starUnlockSongs.empty()) return;
    StarUnlockLayer* layer = StarUnlockLayer::create();
    if (!layer) return;
    layer->reloadSongs(m_starUnlockSongs);
    addChild(layer);
}

} // namespace melodrift
