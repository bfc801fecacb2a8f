// The selection lives in the user record (BlockColorId, BlockHeadId) and is mirrored in the
// items' IsInUse; an item is drawn from its element record each time it changes.
#include "game/menus/TileSelectScene.h"

#include "engine/scene/Director.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GDataManager.h"
#include "game/core/JsonManager.h"
#include "game/menus/ElementItem.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/ElementChoice.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/CoinManager.h"
#include "game/ui/TopBar.h"
#include "game/ui/UIHelper.h"

#include <cstdio>

namespace melodrift {

using engine::Node;
using engine::Ref;

namespace {

// Runs the screen where the player chooses a tile colour and a head and unlocks new ones. initData
// loads the head records; after the enter transition showColorList loads the colours and
// showHeadList makes the table that builds head items row by row. Records and on-screen nodes
// share an index, which is the eId minus one. A tap on either kind ends in onItemImgClick, which
// selects an owned item or sends a locked one to its coin, video or task step. The coin and video
// steps come back to onItemImgClick after unlocking, so a new item is selected straight away.
constexpr ElementItemLook kColorLook{false, false};
constexpr ElementItemLook kHeadLook{true, false};
// The colour and the head a player wins by finishing the first and the second song.
constexpr int kTaskColorId = 2;
constexpr int kTaskHeadId = 4;

UIHelper& ui() { return UIHelper::getInstance(); }
LocalDataManager& local() { return LocalDataManager::getInstance(); }

void logItem(const char* event, const char* param, int eId)
{
    SdkTools::getInstance().logFBParamsEvent(event, {FirebaseEventParam(param, eId)});
}

// The pattern must hold exactly one conversion for an int, such as %d. A result longer than 63
// characters is cut to fit the buffer.
std::string numbered(const char* pattern, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Owned once the song at position has been finished with a score.
void unlockByTask(int eId, int eType, int songPosition)
{
    // An item already owned returns before the song is looked up, so coming back to the scene does
    // not unlock it again.
    if (local().getElementData(eId, eType, 0).IsUnlock) return;
    if (SongDataManager::getInstance().getSongDataByIndex(songPosition).BestScore > 0) unlockElement(eId, eType);
}

} // namespace

TileSelectScene* TileSelectScene::createScene() { return createAndInit(new TileSelectScene); }

void TileSelectScene::initData()
{
    m_heads.clear();
    m_colors.clear();
    m_headItems.clear();
    m_colorItems.clear();
    m_selectedHead = -1;
    m_selectedColor = -1;
    // The task rewards are settled before the records are read, so a head won since the last visit
    // is loaded as owned. The song positions count from zero: 0 is the first song, 1 the second.
    unlockByTask(kTaskColorId, ElementTypeColor, 0);
    unlockByTask(kTaskHeadId, ElementTypeHead, 1);
    for (int eId = 1; eId <= HeadCount; ++eId) {
        m_heads.push_back(local().getElementData(eId, ElementTypeHead, 0));
        m_headItems[eId - 1] = nullptr;
    }
}

void TileSelectScene::initRes()
{
    m_root = ui().getUIRootNode(LayoutFile);
    // With no layout m_root stays null, and showCurBlock, showColorList and showHeadList return
    // without drawing.
    if (!m_root) return;
    addChild(m_root);
    ui().initImageView(m_root, "Img_CoinBg", [this](Ref* sender) { onCoinImgClick(sender); });
    ui().initImageView(m_root, "Img_AdCoin", [this](Ref* sender) { onAdImgClick(sender); });
    m_tabBar.bind(m_root);
}

void TileSelectScene::screenAdaptation()
{
    if (m_root) ui().scale9CoinStarBg(m_root);
}

void TileSelectScene::onEnterTransitionDidFinish()
{
    BaseScene::onEnterTransitionDidFinish();
    SdkTools::getInstance().logFBNullParamEvent("show_Tiles");
    showCurBlock();
    showColorList();
    showHeadList();
    showCoinAndStar();
    SdkTools::getInstance().setBannerAdVisible(false, nullptr);
}

void TileSelectScene::onExitTransitionDidStart()
{
    // A video that ends after the scene has left finds nothing to draw into.
    for (auto& item : m_headItems) item.second = nullptr;
    // Only the nodes are forgotten here. The records in m_colors and m_heads stay, so the callback
    // of a late video can still unlock and select its item, while getColorItem and getHeadItem
    // return null for it.
    m_colorItems.clear();
    if (m_headTable) m_headTable->removeAllChildren();
    m_headTable = nullptr;
    m_root = nullptr;
    BaseScene::onExitTransitionDidStart();
}

Node* TileSelectScene::getHeadItem(int index) const
{
    const auto item = m_headItems.find(index);
    return item == m_headItems.end() ? nullptr : item->second;
}

Node* TileSelectScene::getColorItem(int index) const
{
    return index >= 0 && index < static_cast<int>(m_colorItems.size()) ? m_colorItems[static_cast<size_t>(index)] : nullptr;
}

// ---- the preview and the lists

void TileSelectScene::showCurBlock()
{
    if (!m_root) return;
    // The preview follows the ids in the user record, not m_selectedHead and m_selectedColor, so
    // onItemImgClick calls this only after the new item has been selected.
    const UserData user = local().getCurUserData();
    if (engine::ImageView* head = ui().initImageView(m_root, "Img_Head"))
        ui().loadImageTexture(head, numbered("animaltile_img_head%d.png", user.BlockHeadId), true, engine::TextureResType::Plist);
    if (engine::ImageView* body = ui().initImageView(m_root, "Img_Body"))
        ui().loadImageTexture(body, numbered("animaltile_img_color%d.png", user.BlockColorId), false,
                              engine::TextureResType::Plist);
}

void TileSelectScene::showColorList()
{
    if (!m_root) return;
    const int inUse = local().getCurUserData().BlockColorId;
    for (int eId = 1; eId <= ColorCount; ++eId) {
        const int index = eId - 1;
        const ElementData color = local().getElementData(eId, ElementTypeColor, 0);
        // This appends, so it relies on initData having emptied m_colors and m_colorItems;
        // otherwise an index would no longer match its eId.
        m_colors.push_back(color);
        Node* item = ui().initImageView(
            m_root, numbered("Img_Color%d", eId), [this, index](Ref*) { onColorImgClick(index); }, true, "");
        m_colorItems.push_back(item);
        // A stored id counts only if its item is owned; when no colour passes, m_selectedColor
        // stays at -1.
        const bool selected = color.IsUnlock && color.eId == inUse;
        if (selected) m_selectedColor = index;
        element_item::showItem(item, color, selected, kColorLook);
    }
}

void TileSelectScene::showHeadList()
{
    if (m_headTable || !m_root) return;
    Node* panel = ui().seekNodeByName(m_root, "Panel_TabelView");
    if (!panel) return;
    const GDataManager& session = GDataManager::getInstance();
    const engine::Size size = panel->getContentSize();
    // The panel grows by the offset at both ends and loses the notch. A panel 800 high with an
    // offset of 40 and a notch of 30 becomes 800 + 80 - 30 = 850.
    const engine::Size viewSize(size.width,
                                size.height + 2.f * session.getOffset() - static_cast<float>(session.getTopNotchHeight()));
    panel->setContentSize(viewSize);
    m_headTable = ui().addVerticalTableView(panel, this, this, viewSize);
    m_headTable->reloadData();
}

void TileSelectScene::showCoinAndStar() { TopBar::showCoinAndStar(m_root); }

int TileSelectScene::numberOfCellsInTableView(engine::TableView*) { return element_item::RowCount; }

engine::Size TileSelectScene::tableCellSizeForIndex(engine::TableView* table, int idx)
{
    return engine::Size(table->getViewSize().width, element_item::rowHeight(idx, true));
}

engine::TableViewCell* TileSelectScene::tableCellAtIndex(engine::TableView* table, int idx)
{
    engine::TableViewCell* cell = table->dequeueCell();
    if (!cell) cell = engine::TableViewCell::create();
    Node* row = element_item::placeRow(cell, table, idx, true);
    for (int column = 0; column < element_item::Columns; ++column) initHeadItem(row, idx, column);
    return cell;
}

void TileSelectScene::tableCellWillRecycle(engine::TableView*, engine::TableViewCell* cell)
{
    for (int column = 0; column < element_item::Columns; ++column) {
        // The cell is about to show another row, so the old row's entries are set to null.
        // Otherwise a later selection change would draw a head that is out of view over the item
        // now using its node. This needs getIdx to still give the old row.
        const auto item = m_headItems.find(cell->getIdx() * element_item::Columns + column);
        if (item != m_headItems.end()) item->second = nullptr;
    }
}

void TileSelectScene::scrollViewDidScroll(engine::ScrollView* view)
{
    GDataManager::getInstance().setIsScrollviewScroll(view->isDragging());
}

void TileSelectScene::initHeadItem(Node* rowRoot, int row, int column)
{
    // Items are counted row by row, so column 0 of row 1 has the index Columns. Slots beyond the
    // last head return before anything is bound to them.
    const int index = row * element_item::Columns + column;
    if (!rowRoot || index < 0 || index >= static_cast<int>(m_heads.size())) return;
    const ElementData& head = m_heads[static_cast<size_t>(index)];
    Node* item = element_item::bindItem(rowRoot, column, head.eId, [this, index](Ref*) { onHeadImgClick(index); });
    m_headItems[index] = item;
    const bool selected = head.IsUnlock && head.eId == local().getCurUserData().BlockHeadId;
    if (selected) m_selectedHead = index;
    element_item::showItem(item, head, selected, kHeadLook);
}

// ---- colours and heads: both kinds go through the same steps

struct TileSelectScene::KindLook {
    const char* param; // the analytics parameter naming the item
    ElementItemLook item;
    const char* selectSound;
    const char* previewNode; // the part of the preview tile the item changes
    const char* animation;
};

const TileSelectScene::KindLook& TileSelectScene::lookOf(ItemKind kind)
{
    // Built once and kept for the life of the program, so callers may hold on to the returned
    // reference.
    static const KindLook color{"Tiles_color_id", kColorLook, "select_tile.mp3", "Img_Body", "ColorChange"};
    static const KindLook head{"Tiles_dog_id", kHeadLook, "select_element.mp3", "Img_Head", "HeadChange"};
    return kind == ItemKind::Color ? color : head;
}

// These named methods, and the head ones below, only pass their kind on, so a change to the shared
// steps reaches both lists.
void TileSelectScene::onColorImgClick(int index) { onItemImgClick(ItemKind::Color, index); }
void TileSelectScene::setColorUnSelected() { setItemUnSelected(ItemKind::Color); }
void TileSelectScene::setColorSelected() { setItemSelected(ItemKind::Color); }
void TileSelectScene::onColorCoinUnlockClick(int index) { onItemCoinUnlockClick(ItemKind::Color, index); }
void TileSelectScene::onColorADUnlockClick(int index) { onItemADUnlockClick(ItemKind::Color, index); }
void TileSelectScene::onColorAdSuccessCallback(int index) { onItemAdSuccessCallback(ItemKind::Color, index); }
void TileSelectScene::onColorTaskUnlockClick(int index) { onItemTaskUnlockClick(ItemKind::Color, index); }

void TileSelectScene::onHeadImgClick(int index) { onItemImgClick(ItemKind::Head, index); }
void TileSelectScene::setHeadUnSelected() { setItemUnSelected(ItemKind::Head); }
void TileSelectScene::setHeadSelected() { setItemSelected(ItemKind::Head); }
void TileSelectScene::onHeadCoinUnlockClick(int index) { onItemCoinUnlockClick(ItemKind::Head, index); }
void TileSelectScene::onHeadADUnlockClick(int index) { onItemADUnlockClick(ItemKind::Head, index); }
void TileSelectScene::onHeadAdSuccessCallback(int index) { onItemAdSuccessCallback(ItemKind::Head, index); }
void TileSelectScene::onHeadTaskUnlockClick(int index) { onItemTaskUnlockClick(ItemKind::Head, index); }

// Returned by reference, so unlocking or selecting an item changes the record in the scene's own
// list and not a copy.
std::vector<ElementData>& TileSelectScene::itemsOf(ItemKind kind) { return kind == ItemKind::Color ? m_colors : m_heads; }

int& TileSelectScene::selectedOf(ItemKind kind) { return kind == ItemKind::Color ? m_selectedColor : m_selectedHead; }

Node* TileSelectScene::itemNodeOf(ItemKind kind, int index) const
{
    return kind == ItemKind::Color ? getColorItem(index) : getHeadItem(index);
}

void TileSelectScene::onItemImgClick(ItemKind kind, int index)
{
    const std::vector<ElementData>& items = itemsOf(kind);
    if (index < 0 || index >= static_cast<int>(items.size()) || index == selectedOf(kind)) return;
    const KindLook& look = lookOf(kind);
    const ElementData& item = items[static_cast<size_t>(index)];
    if (!item.IsUnlock) {
        logItem("click_product", look.param, item.eId);
        // The unlock type picks the step: 2 is coins, 3 a video, 5 a task, and for other values
        // the tap is only logged. The coin and video steps call this method again, so IsUnlock
        // must be set by then or the tap would end up here once more.
        switch (item.UnlockType) {
        case 2: onItemCoinUnlockClick(kind, index); break;
        case 3: onItemADUnlockClick(kind, index); break;
        case 5: onItemTaskUnlockClick(kind, index); break;
        default: break;
        }
        return;
    }
    logItem("unlock_product", look.param, item.eId);
    // The order matters, as both helpers read the selected index. Going from item 1 to item 3, the
    // first call clears 1, the index then becomes 3, and the second call marks 3. With the index
    // changed first, item 1 would keep its mark.
    setItemUnSelected(kind);
    selectedOf(kind) = index;
    setItemSelected(kind);
    showCurBlock();
    if (m_root)
        ui().playStudioAnimation(ui().seekNodeByName(m_root, look.previewNode), LayoutFile, look.animation, false, nullptr);
}

void TileSelectScene::setItemUnSelected(ItemKind kind)
{
    const int selected = selectedOf(kind);
    if (selected < 0) return;
    // The mark comes off even while a head's row is scrolled away, so only one item is in use.
    ElementData& item = itemsOf(kind)[static_cast<size_t>(selected)];
    item.IsInUse = 0;
    local().updateElementData(item);
    element_item::showItem(itemNodeOf(kind, selected), item, false, lookOf(kind).item);
}

void TileSelectScene::setItemSelected(ItemKind kind)
{
    const int selected = selectedOf(kind);
    if (selected < 0) return;
    AudioManager::getInstance().playAudio(lookOf(kind).selectSound, false, -1);
    ElementData& item = itemsOf(kind)[static_cast<size_t>(selected)];
    element_item::select(item);
    // The item is drawn from its own IsInUse after select, so the picture shows what the record
    // says.
    element_item::showItem(itemNodeOf(kind, selected), item, item.IsInUse != 0, lookOf(kind).item);
}

void TileSelectScene::onItemCoinUnlockClick(ItemKind kind, int index)
{
    const char* param = lookOf(kind).param;
    // The index is not checked here; onItemImgClick has already done so, and other callers must
    // pass a valid one.
    ElementData& item = itemsOf(kind)[static_cast<size_t>(index)];
    logItem("coin_unlock", param, item.eId);
    const CoinManager::Purchase result = element_item::buyWithCoins(item);
    if (result == CoinManager::Purchase::TooFewCoins) {
        onCoinImgClick(nullptr);
        element_item::sayCoinsShort(*this);
    }
    // A purchase that fails for a reason other than too few coins ends here without a message.
    if (result != CoinManager::Purchase::Bought) return;
    logItem("coin_unlock_sucess", param, item.eId);
    CoinManager::getInstance().showCoinCost(m_root, item.UnlockValue);
    // The item is owned now, so this second pass takes the other branch, selects it and refreshes
    // the preview.
    onItemImgClick(kind, index);
}

void TileSelectScene::onItemADUnlockClick(ItemKind kind, int index)
{
    AudioManager::getInstance().playAudio(UIHelper::DefaultClickSound, false, -1);
    showRewardAdOrTip([this, kind, index] { onItemAdSuccessCallback(kind, index); });
}

void TileSelectScene::onItemAdSuccessCallback(ItemKind kind, int index)
{
    std::vector<ElementData>& items = itemsOf(kind);
    // The video's callback carries an index and not a reference to the record, and the index is
    // checked again because the callback runs later than the tap.
    if (index < 0 || index >= static_cast<int>(items.size())) return;
    element_item::unlock(items[static_cast<size_t>(index)]);
    onItemImgClick(kind, index);
}

void TileSelectScene::onItemTaskUnlockClick(ItemKind kind, int index)
{
    // This only explains the task. The reward itself is given by unlockByTask the next time
    // initData runs with the song finished.
    showTipFrame(TipType::Dialog, element_item::taskHint(itemsOf(kind)[static_cast<size_t>(index)].UnlockValue, true),
                 JsonManager::getInstance().getMultyLanString("tip_title1"), nullptr);
}

// ---- top bar

void TileSelectScene::onCoinImgClick(Ref*)
{
    if (m_root) TopBar::showGetCoinFrame(*this, m_root);
}

void TileSelectScene::onAdImgClick(Ref*)
{
    if (m_root && TopBar::hasCoinVideoLeft(*this)) TopBar::showCoinVideo(*this, m_root);
}

} // namespace melodrift
