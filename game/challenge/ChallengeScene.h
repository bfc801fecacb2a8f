// The daily challenge: a month calendar in which every day has a song of its own, medals for the
// days finished with three stars, and the month's medal bar with three boxes of coins.
#pragma once

#include "engine/base/RefPtr.h"
#include "game/challenge/ChallengeCalendar.h"
#include "game/core/GDataManager.h"
#include "game/storage/ChallengeData.h"
#include "game/storage/SongData.h"
#include "game/ui/BaseScene.h"
#include "game/ui/TabBar.h"

#include <array>
#include <map>
#include <vector>

namespace engine {
class ImageView;
} // namespace engine

namespace melodrift {

// What tapping a medal box can do.
enum class BoxEarnType {
    Opened = 1,  // already opened
    CanOpen = 2, // enough medals
    Ahead = 3,   // threshold still ahead
};

class ChallengeScene : public BaseScene {
public:
    static constexpr const char* LayoutFile = "ChallengeScene.csb";
    static constexpr const char* BoxLayoutFile = "ChallengeBox.csb";
    static constexpr int BoxPopupZOrder = 200;

    // fromPlay: 0 from the menus, 1 back from a challenge song (its result or its return button).
    static ChallengeScene* createScene(int fromPlay);
    static ChallengeScene* create();

    void initData() override;
    void initRes() override;
    void screenAdaptation() override;
    void onEnterTransitionDidFinish() override;
    void onExitTransitionDidStart() override;

    static int getMonthDayNum(int year, int month);
    void initMonthChallenge(int year, int month);
    ChallengeData getChallengeSongData(int year, int month, int day);
    void initMedalData();
    float getMedalPercent() const;

    void showCoinAndStar();
    void showCalendar();
    void showChallengeSong(int year, int month, int day);
    void showMedalProgress();
    void playGetMedalAction();

    void onDateBgClick(int cell);
    void onMonthSwitchClick(int step);
    void onPlayBtnClick(const SongData& song, const ChallengeData& record);
    void onProgressBoxClick(int box, BoxEarnType earnType);
    void onBoxClick(int box);
    void onBoxClaimClick(int multiplier);
    void onBoxTripleClaimClick();
    void onRewardAdViewed();
    void onBoxTipClick(int box);
    void onBoxTipActionDone(int box);
    void onGetCoinActionDone();
    void onMedalStudioActionDone(int cell);
    void onMedalActionDone(int cell);

    void onCoinImgClick(engine::Ref* sender);
    void onAdImgClick(engine::Ref* sender);

    // What tests and the router look at.
    int getShownMonth() const { return m_shownMonth; }
    int getSelectedDay() const { return m_selectedDay; }
    int getToday() const { return m_today; }
    int getFirstWeekday() const { return m_firstWeekday; }
    int getMedalCount() const { return m_medalCount; }
    int getDaysInShownMonth() const { return m_monthDays; }
    const std::map<int, ChallengeData>& getDaysByDate() const { return m_daysByDate; }
    const std::map<int, int>& getBoxStates() const { return m_boxStates; }
    int getPendingBox() const { return m_pendingBox; }
    engine::Node* getRoot() const { return m_root; }

private:
    ChallengeScene() = default;
    engine::Node* find(const std::string& name) const;
    engine::ImageView* findImage(const std::string& name) const;
    void setFrame(engine::ImageView* view, const std::string& frame, bool adaptSize);
    void showMonthTitle();
    void showMonthArrows();
    void storeBoxStates();
    // Medals the database holds for the shown month: the stored count may lag behind it when
    // the app stopped between the two writes.
    int earnedMedals() const;
    // The day whose medal is to be awarded on arrival, or a day 0 record.
    ChallengeData medalDue() const;

    engine::Node* m_root = nullptr;
    // Leaving the calendar ends the challenge: a song started from another screen is a normal run.
    TabBar m_tabBar{Destination::Challenge, [](Destination) { GDataManager::getInstance().setIsChallenge(false); }};
    engine::WeakRef<engine::Node> m_boxPopup;
    engine::Node* m_medalNode = nullptr;
    std::vector<SongData> m_songPool;
    engine::ImageView* m_leftArrow = nullptr;
    engine::ImageView* m_rightArrow = nullptr;
    std::array<engine::ImageView*, challenge::GridCells> m_dateBgs{};
    std::array<engine::Node*, challenge::GridCells> m_dateNums{};
    int m_year = 0;
    int m_thisMonth = 0;
    int m_monthDays = 0;
    int m_today = 0;
    int m_selectedDay = 0;
    int m_shownMonth = 0;
    int m_firstWeekday = 0;
    int m_medalCount = 0;
    std::map<int, ChallengeData> m_daysByDate;
    std::map<int, int> m_boxStates;
    int m_pendingBox = 0;
    // The day whose medal is flying in.
    ChallengeData m_medalDay;
    std::array<bool, challenge::BoxCount> m_tipPlaying{};
};

} // namespace melodrift
