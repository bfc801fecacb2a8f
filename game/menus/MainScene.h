// The home screen: every song in one list grouped by country under the top bar (coins, stars,
// free-coin video) and above the tab bar; it scrolls to the last played song on arrival.
#pragma once

#include "engine/ui/TableView.h"
#include "game/storage/SongData.h"
#include "game/ui/BaseScene.h"
#include "game/ui/TabBar.h"

#include <vector>

namespace melodrift {

class SongDataCell;

class MainScene : public BaseScene, public engine::TableViewDataSource, public engine::TableViewDelegate {
public:
    static constexpr int RowsPerCountry = 31;
    static constexpr int SongsPerCountry = 30;
    static constexpr float CountryRowHeight = 659.f;
    static constexpr float SongRowHeight = 145.f;
    static constexpr float CountryLastSongRowHeight = 153.f;
    static constexpr float LastRowHeight = 257.f;

    static MainScene* createScene();

    void initData() override;
    void initRes() override;
    void screenAdaptation() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;
    void onLanguageChanged() override;

    void showCoinAndStar();
    void showSongList();
    bool showSignLayer();
    void showStarUnlockView();
    void cellEnterInOrder(float dt);
    int calcCurOffset();

    void onCoinImgClick(engine::Ref* sender);
    void onAdImgClick(engine::Ref* sender);
    void onSignCloseCallback();
    // Once a second: the rows on screen offer the wheel as soon as an interstitial is ready, and
    // stop when none is.
    void checkTurnTableOffer(float dt);
    void onStarBoxClaimClick(int amount, int coinsBefore, std::function<void()> done);
    void onSongDataChanged(const SongData& song);

    int numberOfCellsInTableView(engine::TableView* table) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, int idx) override;
    engine::Size tableCellSizeForIndex(engine::TableView* table, int idx) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;

    engine::TableView* getTableView() const { return m_tableView; }
    engine::Node* getRoot() const { return m_root; }
    const std::vector<SongData>& getSongs() const { return m_songs; }
    const std::vector<SongData>& getStarUnlockSongs() const { return m_starUnlockSongs; }

private:
    MainScene() = default;
    // The song a row shows, or -1 for a country row.
    int songIndexForRow(int row) const;

    std::vector<SongData> m_starUnlockSongs;
    engine::Node* m_root = nullptr;
    engine::TableView* m_tableView = nullptr;
    std::vector<SongData> m_songs;
    std::vector<engine::RefPtr<SongDataCell>> m_enteringCells;
    TabBar m_tabBar{Destination::Home};
    bool m_fullAdReady = false;
};

} // namespace melodrift
