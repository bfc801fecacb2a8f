// What the tile shop and the animal collection share about one item: how it is drawn in each
// state, how a row of three items is laid out, how it is bought, and the hint of a task unlock.
#pragma once

#include "game/storage/ElementData.h"
#include "game/ui/CoinManager.h"
#include "game/ui/UIHelper.h"

#include <string>

namespace engine {
class Node;
class TableView;
class TableViewCell;
} // namespace engine

namespace melodrift {

class BaseScene;

// How one kind of item differs in its drawing.
struct ElementItemLook {
    // An owned item that is not in use shows the "tap to use" badge (heads and animals do).
    bool ownedBadge = true;
    // A locked video item is captioned "Free" (animals only).
    bool videoCaption = false;
};

namespace element_item {

constexpr int RowCount = 4;
constexpr int Columns = 3;
constexpr int ItemCount = 11;
constexpr const char* RowLayoutFile = "AnimalHeadItem.csb";

// Draws item (a node with "Img_Type", "Img_Value", "Img_Title", "Text_Title", "Img_Select").
void showItem(engine::Node* item, const ElementData& element, bool selected, const ElementItemLook& look);
// Row heights of the item table: the last row of the shop is taller, to clear its tab bar.
float rowHeight(int row, bool tallLastRow);
// A fresh row layout placed in cell; null when the layout is missing.
engine::Node* placeRow(engine::TableViewCell* cell, engine::TableView* table, int row, bool tallLastRow);
// Binds the item of a column ("Img_Element1" to "Img_Element3") without a click sound and without
// swallowing the touch (the table scrolls under it), and fits the icon of eId into its card.
engine::ImageView* bindItem(engine::Node* rowRoot, int column, int eId, UIHelper::ClickCallback onClick);

// Takes the price and stores the item as owned in one transaction; element changes only when
// it was bought.
CoinManager::Purchase buyWithCoins(ElementData& element);
// Tells the player the coins were too few (over the get-coin frame the scene opens).
void sayCoinsShort(BaseScene& scene);
// Stores the item as owned (a watched video, a task done) and reads it back.
void unlock(ElementData& element);
// Makes the item the one of its kind in use (the user record and every item's IsInUse, in one
// transaction) and reads it back.
void select(ElementData& element);
// The text of a task hint by the task number, or the fixed text for tasks without their own.
std::string taskHint(int task, bool hasSecondTask);

} // namespace element_item

} // namespace melodrift
