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

constexpr const char* kColorParam = "Tiles_color_id";
constexpr const char* kHeadParam = "Tiles_dog_id";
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

std::string numbered(const char* pattern, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

// Owned once the song at position has been finished with a score.
void unlockByTask(int eId, int eType, int songPosition)
{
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
    const UserData user = local().getCurUserData();
    if (engine::ImageView* head = ui().initImageView(m_root, "Img_Head"))
        ui().loadImageTexture(head, numbered("animaltile_img_head%d.png", user.BlockHeadId), true, engine::TextureResType::Plist);
    if (engine::ImageView* body = ui().initImageView(m_root, "Img_Body"))
        ui().loadImageTexture(body, numbered("animaltile_img_color%d.png", user.BlockColorId), false, engine::TextureResType::Plist);
}

void TileSelectScene::showColorList()
{
    if (!m_root) return;
    const int inUse = local().getCurUserData().BlockColorId;
    for (int eId = 1; eId <= ColorCount; ++eId) {
        const int index = eId - 1;
        const ElementData color = local().getElementData(eId, ElementTypeColor, 0);
        m_colors.push_back(color);
        Node* item = ui().initImageView(m_root, numbered("Img_Color%d", eId), [this, index](Ref*) { onColorImgClick(index); },
                                        true, "");
        m_colorItems.push_back(item);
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
    const engine::Size viewSize(size.width, size.height + 2.f * session.getOffset() -
                                                static_cast<float>(session.getTopNotchHeight()));
    panel->setContentSize(viewSize);
    m_headTable = engine::TableView::create(this, viewSize);
    m_headTable->setDirection(engine::ScrollView::Direction::Vertical);
    m_headTable->setDelegate(this);
    m_headTable->setVerticalFillOrder(engine::TableView::VerticalFillOrder::TopDown);
    panel->addChild(m_headTable);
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
    const int index = row * element_item::Columns + column;
    if (!rowRoot || index < 0 || index >= static_cast<int>(m_heads.size())) return;
    const ElementData& head = m_heads[static_cast<size_t>(index)];
    Node* item = element_item::bindItem(rowRoot, column, head.eId, [this, index](Ref*) { onHeadImgClick(index); });
    m_headItems[index] = item;
    const bool selected = head.IsUnlock && head.eId == local().getCurUserData().BlockHeadId;
    if (selected) m_selectedHead = index;
    element_item::showItem(item, head, selected, kHeadLook);
}

// ---- colours

void TileSelectScene::onColorImgClick(int index)
{
    if (index < 0 || index >= static_cast<int>(m_colors.size()) || index == m_selectedColor) return;
    const ElementData& color = m_colors[static_cast<size_t>(index)];
    if (!color.IsUnlock) {
        logItem("click_product", kColorParam, color.eId);
        switch (color.UnlockType) {
        case 2: onColorCoinUnlockClick(index); break;
        case 3: onColorADUnlockClick(index); break;
        case 5: onColorTaskUnlockClick(index); break;
        default: break;
        }
        return;
    }
    logItem("unlock_product", kColorParam, color.eId);
    setColorUnSelected();
    m_selectedColor = index;
    setColorSelected();
    showCurBlock();
    if (m_root) ui().playStudioAnimation(ui().seekNodeByName(m_root, "Img_Body"), LayoutFile, "ColorChange", false, nullptr);
}

void TileSelectScene::setColorUnSelected()
{
    if (m_selectedColor < 0) return;
    ElementData& color = m_colors[static_cast<size_t>(m_selectedColor)];
    color.IsInUse = 0;
    local().updateElementData(color);
    element_item::showItem(getColorItem(m_selectedColor), color, false, kColorLook);
}

void TileSelectScene::setColorSelected()
{
    if (m_selectedColor < 0) return;
    AudioManager::getInstance().playAudio("select_tile.mp3", false, -1);
    ElementData& color = m_colors[static_cast<size_t>(m_selectedColor)];
    element_item::select(color);
    element_item::showItem(getColorItem(m_selectedColor), color, color.IsInUse != 0, kColorLook);
}

void TileSelectScene::onColorCoinUnlockClick(int index)
{
    ElementData& color = m_colors[static_cast<size_t>(index)];
    logItem("coin_unlock", kColorParam, color.eId);
    const CoinManager::Purchase result = element_item::buyWithCoins(color);
    if (result == CoinManager::Purchase::TooFewCoins) {
        onCoinImgClick(nullptr);
        element_item::sayCoinsShort(*this);
    }
    if (result != CoinManager::Purchase::Bought) return;
    logItem("coin_unlock_sucess", kColorParam, color.eId);
    CoinManager::getInstance().showCoinCost(m_root, color.UnlockValue);
    onColorImgClick(index);
}

void TileSelectScene::onColorADUnlockClick(int index)
{
    AudioManager::getInstance().playAudio(UIHelper::DefaultClickSound, false, -1);
    SdkTools& sdk = SdkTools::getInstance();
    if (!sdk.isRewardAdLoaded()) {
        showTipFrame(TipType::Toast, JsonManager::getInstance().getMultyLanString("tip_text1"), "", nullptr);
        return;
    }
    engine::WeakRef<TileSelectScene> self(this);
    sdk.showRewardAd([self, index] {
        if (TileSelectScene* scene = self.get()) scene->onColorAdSuccessCallback(index);
    }, nullptr);
}

void TileSelectScene::onColorAdSuccessCallback(int index)
{
    if (index < 0 || index >= static_cast<int>(m_colors.size())) return;
    element_item::unlock(m_colors[static_cast<size_t>(index)]);
    onColorImgClick(index);
}

void TileSelectScene::onColorTaskUnlockClick(int index)
{
    showTipFrame(TipType::Dialog, element_item::taskHint(m_colors[static_cast<size_t>(index)].UnlockValue, true),
                 JsonManager::getInstance().getMultyLanString("tip_title1"), nullptr);
}

// ---- heads

void TileSelectScene::onHeadImgClick(int index)
{
    if (index < 0 || index >= static_cast<int>(m_heads.size()) || index == m_selectedHead) return;
    const ElementData& head = m_heads[static_cast<size_t>(index)];
    if (!head.IsUnlock) {
        logItem("click_product", kHeadParam, head.eId);
        switch (head.UnlockType) {
        case 2: onHeadCoinUnlockClick(index); break;
        case 3: onHeadADUnlockClick(index); break;
        case 5: onHeadTaskUnlockClick(index); break;
        default: break;
        }
        return;
    }
    logItem("unlock_product", kHeadParam, head.eId);
    setHeadUnSelected();
    m_selectedHead = index;
    setHeadSelected();
    showCurBlock();
    if (m_root) ui().playStudioAnimation(ui().seekNodeByName(m_root, "Img_Head"), LayoutFile, "HeadChange", false, nullptr);
}

void TileSelectScene::setHeadUnSelected()
{
    if (m_selectedHead < 0) return;
    // The mark comes off even while the head's row is scrolled away, so only one head is in use.
    ElementData& head = m_heads[static_cast<size_t>(m_selectedHead)];
    head.IsInUse = 0;
    local().updateElementData(head);
    element_item::showItem(getHeadItem(m_selectedHead), head, false, kHeadLook);
}

void TileSelectScene::setHeadSelected()
{
    if (m_selectedHead < 0) return;
    AudioManager::getInstance().playAudio("select_element.mp3", false, -1);
    ElementData& head = m_heads[static_cast<size_t>(m_selectedHead)];
    element_item::select(head);
    element_item::showItem(getHeadItem(m_selectedHead), head, head.IsInUse != 0, kHeadLook);
}

void TileSelectScene::onHeadCoinUnlockClick(int index)
{
    ElementData& head = m_heads[static_cast<size_t>(index)];
    logItem("coin_unlock", kHeadParam, head.eId);
    const CoinManager::Purchase result = element_item::buyWithCoins(head);
    if (result == CoinManager::Purchase::TooFewCoins) {
        onCoinImgClick(nullptr);
        element_item::sayCoinsShort(*this);
    }
    if (result != CoinManager::Purchase::Bought) return;
    logItem("coin_unlock_sucess", kHeadParam, head.eId);
    CoinManager::getInstance().showCoinCost(m_root, head.UnlockValue);
    onHeadImgClick(index);
}

void TileSelectScene::onHeadADUnlockClick(int index)
{
    AudioManager::getInstance().playAudio(UIHelper::DefaultClickSound, false, -1);
    SdkTools& sdk = SdkTools::getInstance();
    if (!sdk.isRewardAdLoaded()) {
        showTipFrame(TipType::Toast, JsonManager::getInstance().getMultyLanString("tip_text1"), "", nullptr);
        return;
    }
    engine::WeakRef<TileSelectScene> self(this);
    sdk.showRewardAd([self, index] {
        if (TileSelectScene* scene = self.get()) scene->onHeadAdSuccessCallback(index);
    }, nullptr);
}

void TileSelectScene::onHeadAdSuccessCallback(int index)
{
    if (index < 0 || index >= static_cast<int>(m_heads.size())) return;
    element_item::unlock(m_heads[static_cast<size_t>(index)]);
    onHeadImgClick(index);
}

void TileSelectScene::onHeadTaskUnlockClick(int index)
{
    showTipFrame(TipType::Dialog, element_item::taskHint(m_heads[static_cast<size_t>(index)].UnlockValue, true),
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
