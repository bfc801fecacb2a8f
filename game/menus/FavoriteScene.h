// The songs the player has liked, in the same rows as the main list, under the same top bar and
// above the same tabs; with none liked, a hint and a button to the main list.
#pragma once

#include "engine/ui/TableView.h"
#include "game/storage/SongData.h"
#include "game/ui/BaseScene.h"
#include "game/ui/TabBar.h"

#include <vector>

namespace melodrift {

class SongDataCell;

class FavoriteScene : public BaseScene, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr const char* LayoutFile = "FavoriteScene.csb";
    static constexpr float FirstRowHeight = 155.f;
    static constexpr float SongRowHeight = 145.f;
    static constexpr float LastRowHeight = 257.f;

    static FavoriteScene* createScene();

    void initData() override;
    void initRes() override;
    void screenAdaptation() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    void showCoinAndStar();
    void showSongList();
    void showNoneData();
    void cellEnterInOrder(float dt);

    void onCoinImgClick(engine::Ref* sender);
    void onAdImgClick(engine::Ref* sender);
    void onSongDataChanged(const SongData& song);
    void onGoBtnClick(engine::Ref* sender);

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;

    engine::Node* getRoot() const { return m_root; }
    engine::TableView* getTableView() const { return m_tableView; }
    const std::vector<SongData>& getSongs() const { return m_songs; }

private:
    FavoriteScene() = default;

    engine::Node* m_root = nullptr;
    engine::TableView* m_tableView = nullptr;
    std::vector<SongData> m_songs;
    std::vector<engine::RefPtr<SongDataCell>> m_enteringCells;
    TabBar m_tabBar{Destination::Favourites};
};

} // namespace melodrift
