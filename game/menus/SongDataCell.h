// The reusable row of every song list: a song row (unlock offers, like, play) or, in the main
// list, a country header with its star progress and three star boxes that pay coins.
#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/TableView.h"
#include "game/storage/SongData.h"

#include <array>
#include <functional>
#include <map>
#include <vector>

namespace engine {
class ImageView;
}

namespace melodrift {

// Which list a song row is drawn in.
enum class SongListScene {
    Main = 1,
    Favorite = 2, // the favourites list and the star-unlock pop-up
};

class SongDataCell : public engine::TableViewCell {
public:
    using SongChangedCallback = std::function<void(const SongData& song)>;
    using NoCoinsCallback = std::function<void(engine::Ref* sender)>;
    using DoneCallback = std::function<void()>;
    // Told after a box's coins are stored: amount and the coins before, for the coins' flight.
    using BoxClaimCallback = std::function<void(int amount, int coinsBefore, DoneCallback done)>;

    static constexpr int BoxCount = 3;
    static constexpr std::array<int, BoxCount> BoxStarThresholds{6, 15, 24};
    static constexpr std::array<int, BoxCount> BoxCoins{15, 20, 30};
    static constexpr int CountryMaxStars = 90;
    static constexpr const char* DefaultBoxProgress = "10&10&10&20&20&20&30&30&30&40&40&40";

    static SongDataCell* create();

    void initCell(const SongData& song, engine::TableView* tableView, SongListScene listKind, SongChangedCallback songChanged,
                  NoCoinsCallback noCoins);
    void initCell(engine::Node* popupParent, int countryNumber, engine::TableView* tableView, BoxClaimCallback boxClaim);
    void showSongData();
    // The steps of showSongData: the row's band and card, the song's texts and stars, and the
    // button that offers it (play, coins, video or the star lock).
    void showCellBackground();
    void showCellSong();
    void showCellOffer();
    void fitNameBesideOffer();
    void showCountryData();
    // The country row's companion: the animal the player has in use.
    void showCompanion();
    // The country row's wheel: offered while an interstitial is ready and spins are left.
    void showTurnTable();

    void onLikeBtnClick(engine::Ref* sender);
    void onPlayBtnClick(engine::Ref* sender);
    // Opens the practice setup of the row's song.
    void onPracticeBtnClick(engine::Ref* sender);
    void onADBtnClick(engine::Ref* sender);
    void onCoinBtnClick(engine::Ref* sender);
    void onAnimalClick(engine::Ref* sender);
    // The lock of a song that stars unlock: a tip with the stars still missing.
    void onStarLockClick(engine::Ref* sender);
    void onBoxClick(int box);
    void onBoxTipClick(int box);
    void onPullRodClick(engine::Ref* sender);
    void onTurnTableClick(engine::Ref* sender);
    void onAnimalShopClick(engine::Ref* sender);
    void onBoxClaimClick(int multiplier);
    void onBoxTripleClaimClick(engine::Ref* sender);
    void onRewardAdViewCallback();
    void onRewardAdViewCallback2();
    void onGetCoinActionDone();
    void onBoxTipActionDone(int box);

    void cellEnterAction(int order);
    // Flies the listed rows in, in their order, once per visit; then the list takes touches again.
    static void enterInOrder(std::vector<engine::RefPtr<SongDataCell>>& cells, engine::TableView* table);
    void updatePositionY();
    void setLikeBtnVisible(bool visible);
    void showPlayBtnAction();

    // The country's star bar, in whole percent, with the boxes at 14, 56 and 100.
    static int countryProgressPercent(int stars);

    bool getIsLastCell() const { return m_isLastCell; }
    void setIsLastCell(bool value) { m_isLastCell = value; }
    bool getIsCnyLastCell() const { return m_isCnyLastCell; }
    void setIsCnyLastCell(bool value) { m_isCnyLastCell = value; }
    bool getIsStartUnlockCell() const { return m_isStartUnlockCell; }
    // A row of the star-unlock pop-up offers its song to play, not to practise.
    void setIsStartUnlockCell(bool value);

    engine::Node* getRowRoot() const { return m_rowRoot; }
    engine::Node* getBoxPopup() const { return m_boxPopup.get(); }
    const SongData& getSong() const { return m_song; }
    int getCountryNumber() const { return m_countryNumber; }
    int getPendingBox() const { return m_pendingBox; }
    const std::map<int, std::vector<int>>& getBoxStates() const { return m_boxStates; }

    void onExit() override;

private:
    // Shows a rewarded video for a row button, or the no-video toast when none is loaded.
    void showRewardVideo(const char* position, void (SongDataCell::*onViewed)());
    SongDataCell() = default;
    void placeRow(float y);
    void readBoxStates();
    void storeBoxStates() const;
    void showOfferStars(engine::Node* adButton);
    static engine::Action* boxWobbleAction();

    engine::Node* m_rowRoot = nullptr;
    engine::WeakRef<engine::Node> m_boxPopup;
    engine::WeakRef<engine::Node> m_popupParent;
    SongData m_song;
    SongListScene m_listKind = SongListScene::Main;
    SongChangedCallback m_songChanged;
    NoCoinsCallback m_noCoins;
    BoxClaimCallback m_boxClaim;
    bool m_isLastCell = false;
    bool m_isCnyLastCell = false;
    bool m_isStartUnlockCell = false;
    std::map<int, std::vector<int>> m_boxStates;
    int m_countryNumber = 0;
    int m_pendingBox = -1;
    std::array<bool, BoxCount> m_tipPlaying{};
    engine::TableView* m_tableView = nullptr;
};

} // namespace melodrift
