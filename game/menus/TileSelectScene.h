// The tile skin shop: four tile colours and eleven animal heads, a preview of the tile in use,
// switching between owned items and unlocking locked ones with coins, a video or a task.
#pragma once

#include "engine/ui/TableView.h"
#include "game/storage/ElementData.h"
#include "game/ui/BaseScene.h"
#include "game/ui/TabBar.h"

#include <map>
#include <vector>

namespace melodrift {

// Holds the state of the tile shop and serves as data source and delegate of its own head table.
// The colours are fixed nodes of the layout, kept in a vector, while the heads sit in a scrolling
// table, so their nodes come and go and are kept in a map. The public colour and head methods come
// in pairs that forward to private ones taking an ItemKind, which picks the list, the selected
// index and the node to redraw.
class TileSelectScene : public BaseScene, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr const char* LayoutFile = "TileSelectScene.csb";
    // The eIds run from 1 to this count, and the layout needs a node for each, Img_Color1 to
    // Img_Color4. A higher count needs more such nodes.
    static constexpr int ColorCount = 4;
    static constexpr int HeadCount = 11;

    static TileSelectScene* createScene();

    void initData() override;
    void initRes() override;
    void screenAdaptation() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    void initHeadItem(engine::Node* rowRoot, int row, int column);
    void showCurBlock();
    void showColorList();
    void showHeadList();
    void showCoinAndStar();

    void onColorImgClick(int index);
    void onHeadImgClick(int index);
    void onColorCoinUnlockClick(int index);
    void onColorADUnlockClick(int index);
    void onColorTaskUnlockClick(int index);
    void onColorAdSuccessCallback(int index);
    void onHeadCoinUnlockClick(int index);
    void onHeadADUnlockClick(int index);
    void onHeadTaskUnlockClick(int index);
    void onHeadAdSuccessCallback(int index);
    void setColorSelected();
    void setColorUnSelected();
    void setHeadSelected();
    void setHeadUnSelected();

    void onCoinImgClick(engine::Ref* sender);
    void onAdImgClick(engine::Ref* sender);

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    void tableCellWillRecycle(engine::TableView* table, engine::TableViewCell* cell) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;

    engine::Node* getRoot() const { return m_root; }
    engine::TableView* getHeadTable() const { return m_headTable; }
    const std::vector<ElementData>& getHeads() const { return m_heads; }
    const std::vector<ElementData>& getColors() const { return m_colors; }
    int getSelectedHead() const { return m_selectedHead; }
    int getSelectedColor() const { return m_selectedColor; }
    // The on-screen item of a head, null while its row is not displayed.
    engine::Node* getHeadItem(int index) const;
    engine::Node* getColorItem(int index) const;

private:
    // The colour and the head lists go through the same steps; a kind picks the list and its look.
    enum class ItemKind { Color, Head };
    struct KindLook;
    static const KindLook& lookOf(ItemKind kind);

    TileSelectScene() = default;

    std::vector<ElementData>& itemsOf(ItemKind kind);
    // A reference, because onItemImgClick assigns the new index through it.
    int& selectedOf(ItemKind kind);
    engine::Node* itemNodeOf(ItemKind kind, int index) const;
    void onItemImgClick(ItemKind kind, int index);
    void setItemUnSelected(ItemKind kind);
    void setItemSelected(ItemKind kind);
    void onItemCoinUnlockClick(ItemKind kind, int index);
    void onItemADUnlockClick(ItemKind kind, int index);
    void onItemAdSuccessCallback(ItemKind kind, int index);
    void onItemTaskUnlockClick(ItemKind kind, int index);

    // Null until initRes has loaded the layout and again once the exit transition starts, so
    // methods that may run late test it first.
    engine::Node* m_root = nullptr;
    engine::TableView* m_headTable = nullptr;
    std::vector<ElementData> m_heads;
    std::vector<ElementData> m_colors;
    // Keyed by the index in m_heads and not by eId: the head with eId 5 is under 4.
    std::map<int, engine::Node*> m_headItems;
    std::vector<engine::Node*> m_colorItems;
    // An index into m_heads, set when the head in use is drawn or another is chosen; -1 until
    // then.
    int m_selectedHead = -1;
    int m_selectedColor = -1;
    TabBar m_tabBar{Destination::TileShop};
};

} // namespace melodrift
