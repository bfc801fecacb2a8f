// Row 0 is a little taller than the others, and the last row, when there are several, is tall
// enough to keep its song clear of the tab bar.
#include "game/menus/FavoriteScene.h"

#include "engine/scene/Director.h"
#include "engine/ui/Text.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/GDataManager.h"
#include "game/core/JsonManager.h"
#include "game/menus/SongDataCell.h"
#include "game/sdk/SdkTools.h"
#include "game/ui/TopBar.h"
#include "game/ui/UIHelper.h"

#include <algorithm>

namespace melodrift {

using engine::Ref;

namespace {

constexpr const char* kEnterKey = "FavoriteScene::cellEnterInOrder";

UIHelper& ui() { return UIHelper::getInstance(); }

} // namespace

FavoriteScene* FavoriteScene::createScene() { return createAndInit(new FavoriteScene); }

void FavoriteScene::initData()
{
    GDataManager::getInstance().setEnableCellAction(true);
    m_songs.clear();
    // Copies the liked songs in catalogue order. The catalogue is not read again for the rows;
    // onSongDataChanged keeps this list current.
    for (const SongData& song : SongDataManager::getInstance().getAllSongList())
        if (song.IsLike) m_songs.push_back(song);
}

void FavoriteScene::initRes()
{
    m_root = ui().getUIRootNode(LayoutFile);
    if (!m_root) return;
    addChild(m_root);
    ui().initImageView(m_root, "Img_CoinBg", [this](Ref* sender) { onCoinImgClick(sender); });
    ui().initImageView(m_root, "Img_AdCoin", [this](Ref* sender) { onAdImgClick(sender); });
    m_tabBar.bind(m_root);
    // A true answer from showLanguageNodes ends the setup, so anything needed in all languages has
    // to stand above this line.
    if (ui().showLanguageNodes(m_root)) return;
    const JsonManager& strings = JsonManager::getInstance();
    if (engine::Text* content = ui().initText(m_root, "Text_Content"))
        content->setString(strings.getMultyLanString("favorite_text1"));
    if (engine::Text* title = ui().initText(m_root, "Text_Title")) title->setString(strings.getMultyLanString("favorite_go"));
}

void FavoriteScene::screenAdaptation()
{
    if (!m_root) return;
    ui().scale9CoinStarBg(m_root);
    ui().raiseTopOverBottom(m_root);
}

void FavoriteScene::onEnterTransitionDidFinish()
{
    BaseScene::onEnterTransitionDidFinish();
    SdkTools::getInstance().logFBNullParamEvent("show_Favorite");
    showCoinAndStar();
    if (m_songs.empty()) {
        showNoneData();
    } else {
        // The list comes first, since the scheduled cellEnterInOrder works on m_tableView and on
        // the cells gathered while it was filled.
        showSongList();
        schedule([this](float dt) { cellEnterInOrder(dt); }, kEnterKey);
    }
    SdkTools::getInstance().setBannerAdVisible(false, nullptr);
}

void FavoriteScene::onExitTransitionDidStart()
{
    // Stopped first, so cellEnterInOrder cannot run on a table that is about to be emptied and set
    // to null.
    unschedule(kEnterKey);
    for (auto& cell : m_enteringCells) cell->removeFromParent();
    m_enteringCells.clear();
    if (m_tableView) m_tableView->removeAllChildren();
    if (m_root) m_root->removeFromParent();
    m_tableView = nullptr;
    m_root = nullptr;
    BaseScene::onExitTransitionDidStart();
}

// ---- top bar

void FavoriteScene::showCoinAndStar() { TopBar::showCoinAndStar(m_root); }

void FavoriteScene::onCoinImgClick(Ref*) { TopBar::showGetCoinFrame(*this, m_root); }

void FavoriteScene::onAdImgClick(Ref*)
{
    if (TopBar::hasCoinVideoLeft(*this)) TopBar::showCoinVideo(*this, m_root);
}

// ---- the list

void FavoriteScene::showSongList()
{
    if (m_tableView || !m_root) return;
    engine::Node* panel = ui().seekNodeByName(m_root, "Panel_TabelView");
    if (!panel) return;
    GDataManager& session = GDataManager::getInstance();
    // The panel sits on the tab bar and reaches the top bar on any window height.
    engine::Size size = panel->getContentSize();
    // A panel of 1000 with an offset of 40 and a top notch of 60 becomes 1000 + 80 - 60 = 1020
    // high.
    size.height += 2.f * session.getOffset() - static_cast<float>(session.getTopNotchHeight());
    panel->setContentSize(size);
    m_tableView = ui().addVerticalTableView(panel, this, this, size);
    m_enteringCells.clear();
    // Has to come before reloadData: tableCellAtIndex takes a table with touch off as the sign
    // that its rows are still entering, and gathers them.
    m_tableView->setTouchEnabled(false);
    m_tableView->reloadData();
}

void FavoriteScene::cellEnterInOrder(float) { SongDataCell::enterInOrder(m_enteringCells, m_tableView); }

int FavoriteScene::numberOfCellsInTableView(engine::TableView*) { return static_cast<int>(m_songs.size()); }

engine::Size FavoriteScene::tableCellSizeForIndex(engine::TableView*, int idx)
{
    const float width = engine::Director::getInstance().getWinSize().width;
    // Tested before the last row, so a single song gets FirstRowHeight. With three songs the
    // heights are first, normal and last; this matches setIsLastCell below, which needs more than
    // one song.
    if (idx == 0) return {width, FirstRowHeight};
    if (idx == static_cast<int>(m_songs.size()) - 1) return {width, LastRowHeight};
    return {width, SongRowHeight};
}

engine::TableViewCell* FavoriteScene::tableCellAtIndex(engine::TableView* table, int idx)
{
    // An empty queue and a cell of another type both give null here, and a new cell is made.
    auto* cell = dynamic_cast<SongDataCell*>(table->dequeueCell());
    if (!cell) cell = SongDataCell::create();
    cell->removeAllChildren();
    const int songs = static_cast<int>(m_songs.size());
    if (idx < 0 || idx >= songs) return cell;
    // Set for each row, true or false, because a reused cell may have stood for another row
    // before.
    cell->setIsLastCell(idx == songs - 1 && songs > 1);
    cell->setIsCnyLastCell(false);
    cell->initCell(
        m_songs[static_cast<size_t>(idx)], table, SongListScene::Favorite,
        [this](const SongData& song) { onSongDataChanged(song); }, [this](Ref* sender) { onCoinImgClick(sender); });
    const bool entering = !table->isTouchEnabled();
    // A cell can be handed out more than once while the rows enter; the search keeps it in the
    // list a single time.
    if (entering && std::find(m_enteringCells.begin(), m_enteringCells.end(), cell) == m_enteringCells.end())
        m_enteringCells.emplace_back(cell);
    return cell;
}

void FavoriteScene::scrollViewDidScroll(engine::ScrollView* view)
{
    // As on the main list: a row ignores taps while the list is dragged.
    GDataManager::getInstance().setIsScrollviewScroll(view->isDragging());
}

void FavoriteScene::onSongDataChanged(const SongData& song)
{
    // Matched by SongId, as positions shift when a song is removed. A song no longer listed is
    // ignored.
    const auto found =
        std::find_if(m_songs.begin(), m_songs.end(), [&](const SongData& entry) { return entry.SongId == song.SongId; });
    if (found == m_songs.end()) return;
    // Only un-liking takes a song off this list; other changes are kept for the row.
    if (song.IsLike) {
        *found = song;
        return;
    }
    m_songs.erase(found);
    // The rows are laid out again because indexes and heights move: when the last of three songs
    // goes, the second becomes the last row and takes LastRowHeight.
    if (m_tableView) m_tableView->reloadData();
    if (m_songs.empty()) showNoneData();
}

// Reached on entry with no liked songs, when there is no table yet, or when the last song is
// un-liked and the emptied table has to be hidden. The go button is bound only here.
void FavoriteScene::showNoneData()
{
    if (m_tableView) m_tableView->setVisible(false);
    if (!m_root) return;
    if (engine::Node* none = ui().seekNodeByName(m_root, "Node_None")) none->setVisible(true);
    ui().initBtnImageView(
        m_root, "ImgBtn_Go", [this](Ref* sender) { onGoBtnClick(sender); }, UIHelper::DefaultClickSound);
}

void FavoriteScene::onGoBtnClick(Ref*) { Navigation::getInstance().replaceScene(Destination::Home); }

} // namespace melodrift
