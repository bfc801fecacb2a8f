// The pop-up that celebrates songs the player's stars have just unlocked: one row per song with
// a pulsing play button, closed by its OK button; nothing beneath it takes a touch meanwhile.
#pragma once

#include "engine/ui/TableView.h"
#include "game/storage/SongData.h"
#include "game/ui/BaseLayer.h"

#include <vector>

namespace melodrift {

class StarUnlockLayer : public BaseLayer, public engine::TableViewDataSource {
public:
    static constexpr const char* LayoutFile = "StarUnlockLayer.csb";
    static constexpr float TableHeight = 560.f;
    static constexpr float RowOverlap = 112.f;
    static constexpr int DimmerAlpha = 204;

    static StarUnlockLayer* create();

    void initRes() override;
    void onEnterTransitionDidFinish() override;
    void reloadSongs(const std::vector<SongData>& songs);
    void onOKBtnClick(engine::Ref* sender);

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;

    engine::TableView* getTableView() const { return m_tableView; }
    engine::Node* getRoot() const { return m_root; }

protected:
    bool init() override;

private:
    StarUnlockLayer() = default;
    float rowHeight(int idx) const;

    engine::Node* m_root = nullptr;
    engine::TableView* m_tableView = nullptr;
    std::vector<SongData> m_songs;
};

} // namespace melodrift
