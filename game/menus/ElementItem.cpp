// The item states: selected (tick, "Selected", frame), owned (the "use" badge or nothing) and
// locked (the badge of its unlock kind, its price or its caption).
#include "game/menus/ElementItem.h"

#include "engine/ui/TableView.h"
#include "game/core/GDataManager.h"
#include "game/core/JsonManager.h"
#include "game/storage/ElementChoice.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/BaseScene.h"
#include "game/ui/CoinManager.h"

#include <algorithm>
#include <cstdio>

namespace melodrift::element_item {

using engine::ImageView;
using engine::Node;
using engine::TextureResType;

namespace {

// Row 0 is 6 taller than the rest. A table without the tall last row is 301 + 3 * 295 = 1186 high,
// one with it 1298.
constexpr float kRowHeights[RowCount] = {301.f, 295.f, 295.f, 295.f};
constexpr float kTallLastRowHeight = 407.f;
constexpr float kRowCentre = 147.f;
constexpr float kFirstRowDrop = 3.f;
// Equal to 407 - 295, so all the extra height of the tall last row lies below its items. Change
// the two heights and this together.
constexpr float kTallLastRowLift = 112.f;
constexpr float kIconFill = 0.9f;

std::string frame(const char* pattern, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, pattern, value);
    return text;
}

UIHelper& ui() { return UIHelper::getInstance(); }

ImageView* findImage(Node* root, const char* name) { return dynamic_cast<ImageView*>(ui().seekNodeByName(root, name)); }

void showPicture(ImageView* view, const std::string& picture)
{
    if (!view) return;
    ui().loadImageTexture(view, picture, true, TextureResType::Plist);
    view->setVisible(true);
}

// buyWithCoins, unlock and select end with this, so the caller's copy shows what storage holds and
// not what was asked of it.
ElementData stored(const ElementData& element)
{
    return LocalDataManager::getInstance().getElementData(element.eId, element.eType, element.CountryId);
}

// The caption is a picture in English and a localised label in every other language.
void showCaption(Node* item, const char* key, const std::string& englishPicture)
{
    if (LocalDataManager::getInstance().getCurUserData().LanguageId != 0) {
        if (engine::Text* label = ui().initText(item, "Text_Title"))
            label->setString(JsonManager::getInstance().getMultyLanString(key));
        return;
    }
    showPicture(findImage(item, "Img_Title"), englishPicture);
}

} // namespace

void showItem(Node* item, const ElementData& element, bool selected, const ElementItemLook& look)
{
    if (!item) return;
    ImageView* badge = findImage(item, "Img_Type");
    // The marks are hidden first, because the same item is drawn again when its state changes and
    // would otherwise keep marks of the old state. The label is emptied instead of hidden.
    for (const char* name : {"Img_Type", "Img_Value", "Img_Title", "Img_Select"})
        if (Node* mark = ui().seekNodeByName(item, name)) mark->setVisible(false);
    if (auto* label = dynamic_cast<engine::Text*>(ui().seekNodeByName(item, "Text_Title"))) label->setString("");

    // Selection counts only for an owned item; a locked one is drawn as locked whatever the caller
    // passes.
    if (element.IsUnlock && selected) {
        showPicture(badge, "animaltile_img_type_0.png");
        showCaption(item, "tile_animal_selected", "animaltile_text_type_0.png");
        if (Node* frameNode = ui().seekNodeByName(item, "Img_Select")) frameNode->setVisible(true);
        return;
    }
    if (element.IsUnlock) {
        if (look.ownedBadge) showPicture(badge, "animaltile_img_type_1.png");
        return;
    }
    showPicture(badge, frame("animaltile_img_type_%d.png", element.UnlockType));
    // A coin item adds its price as a picture named by the amount, so a price of 500 needs an
    // animaltile_text_500.png.
    if (element.UnlockType == 2) showPicture(findImage(item, "Img_Value"), frame("animaltile_text_%d.png", element.UnlockValue));
    if (element.UnlockType == 5) showCaption(item, "tile_animal_rewards", "animaltile_text_type_5.png");
    if (element.UnlockType == 3 && look.videoCaption) showCaption(item, "tile_animal_free", "animaltile_text_type_3.png");
}

float rowHeight(int row, bool tallLastRow)
{
    // A row outside 0 to 3 has no height, and the check keeps the index inside kRowHeights.
    if (row < 0 || row >= RowCount) return 0.f;
    return row == RowCount - 1 && tallLastRow ? kTallLastRowHeight : kRowHeights[row];
}

Node* placeRow(engine::TableViewCell* cell, engine::TableView* table, int row, bool tallLastRow)
{
    if (!cell || !table) return nullptr;
    cell->removeAllChildren();
    Node* root = ui().getUIRootNode(RowLayoutFile);
    if (!root) return nullptr;
    // Measured up from the bottom of the cell. With no offset, row 0 stands at 147 - 3 = 144 and a
    // tall last row at 147 + 112 = 259.
    float y = kRowCentre - GDataManager::getInstance().getOffset();
    if (row == 0) y -= kFirstRowDrop;
    if (row == RowCount - 1 && tallLastRow) y += kTallLastRowLift;
    root->setPosition(table->getViewSize().width / 2.f, y);
    cell->addChild(root);
    return root;
}

ImageView* bindItem(Node* rowRoot, int column, int eId, UIHelper::ClickCallback onClick)
{
    ImageView* item = ui().initImageView(rowRoot, frame("Img_Element%d", column + 1), std::move(onClick), false, "");
    if (!item) return nullptr;
    if (ImageView* icon = findImage(item, "Img_Icon")) {
        ui().loadImageTexture(icon, frame("animaltile_img_head%d.png", eId), true, TextureResType::Plist);
        const engine::Size card = item->getContentSize();
        const engine::Size picture = icon->getContentSize();
        // A picture without a size would divide by zero. For a card of 200 x 240 and a picture of
        // 100 x 160 the smaller ratio is 1.5, so the scale is 0.9 * 1.5 = 1.35.
        if (picture.width > 0.f && picture.height > 0.f)
            icon->setScale(kIconFill * std::min(card.width / picture.width, card.height / picture.height));
    }
    return item;
}

CoinManager::Purchase buyWithCoins(ElementData& element)
{
    // The unlock is passed as a callback that reads element by reference; element is overwritten
    // with the stored record only after the purchase has answered, whatever the result.
    const CoinManager::Purchase result = CoinManager::getInstance().buyWithCoins(
        element.UnlockValue, [&element] { return unlockElement(element.eId, element.eType); });
    element = stored(element);
    return result;
}

void sayCoinsShort(BaseScene& scene)
{
    scene.showTipFrame(TipType::Toast, JsonManager::getInstance().getMultyLanString("tip_text3"), "", nullptr);
}

void unlock(ElementData& element)
{
    unlockElement(element.eId, element.eType);
    element = stored(element);
}

void select(ElementData& element)
{
    selectElement(element.eId, element.eType);
    element = stored(element);
}

std::string taskHint(int task, bool hasSecondTask)
{
    JsonManager& strings = JsonManager::getInstance();
    if (task == 1) return strings.getMultyLanString("tip_text5");
    // Task 2 has its own text only when hasSecondTask is set; otherwise it shares tip_text8 with
    // the tasks that have none.
    if (task == 2 && hasSecondTask) return strings.getMultyLanString("tip_text6");
    if (task == 3) return strings.getMultyLanString("tip_text7");
    return strings.getMultyLanString("tip_text8");
}

} // namespace melodrift::element_item
