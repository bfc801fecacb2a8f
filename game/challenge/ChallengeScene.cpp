// The calendar half of the daily challenge: the month on display, its days and their songs,
// switching months, playing a day and the medal that flies onto a day won with three stars.
// The medal bar and its boxes are in ChallengeSceneBoxes.cpp.
#include "game/challenge/ChallengeScene.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/IntervalActions.h"
#include "engine/scene/Director.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "game/catalogue/SongDataManager.h"
#include "game/core/AudioManager.h"
#include "game/core/GDataManager.h"
#include "game/core/GameManager.h"
#include "game/core/JsonManager.h"
#include "game/sdk/PlatformFunc.h"
#include "game/sdk/SdkTools.h"
#include "game/storage/LocalDataManager.h"
#include "game/ui/CountryColors.h"
#include "game/ui/SongStart.h"
#include "game/ui/TopBar.h"
#include "game/ui/UIHelper.h"

#include <algorithm>
#include <cstdio>

namespace melodrift {

using namespace engine;

namespace {

// Kept from createScene until the scene reads it.
int s_fromPlay = 0;

constexpr float kMedalFlyTime = 0.3f;

UIHelper& ui() { return UIHelper::getInstance(); }

bool isEnglish() { return LocalDataManager::getInstance().getCurUserData().LanguageId == 0; }

std::string localised(const std::string& key) { return JsonManager::getInstance().getMultyLanString(key); }

// Fills one integer into a layout, frame or text key pattern. The pattern must hold exactly one
// %d, and the result is cut at 63 characters.
std::string format(const char* fmt, int value)
{
    char text[64];
    std::snprintf(text, sizeof text, fmt, value);
    return text;
}

} // namespace

// The argument is stored before create() because initData and medalDue take no parameter and read
// it from the static. It keeps its value until the next createScene, so a plain create() sees
// whatever was passed last.
ChallengeScene* ChallengeScene::createScene(int fromPlay)
{
    s_fromPlay = fromPlay;
    return create();
}

ChallengeScene* ChallengeScene::create() { return createAndInit(new ChallengeScene()); }

Node* ChallengeScene::find(const std::string& name) const { return ui().seekNodeByName(m_root, name); }

// Gives null both when the node is missing and when it is not an ImageView; setFrame accepts that
// null, so the two can be chained without a check.
ImageView* ChallengeScene::findImage(const std::string& name) const { return dynamic_cast<ImageView*>(find(name)); }

void ChallengeScene::setFrame(ImageView* view, const std::string& frame, bool adaptSize)
{
    if (view) ui().loadImageTexture(view, frame, adaptSize, TextureResType::Plist);
}

int ChallengeScene::getMonthDayNum(int year, int month) { return challenge::monthDayNum(year, month); }

// ---- data

void ChallengeScene::initData()
{
    m_pendingBox = 0;
    m_tipPlaying.fill(false);
    const challenge::LocalDate now = challenge::localDate(PlatformFunc::getUnixTimeSecond());
    m_year = now.year;
    m_thisMonth = now.month;
    m_today = now.day;
    // The column is worked out for the current month first, since today is the one date whose
    // weekday is known. A different month on display is then reached by stepping back from it.
    m_firstWeekday = challenge::firstWeekdayOf(now.day, now.weekday);
    m_shownMonth = m_thisMonth;
    m_selectedDay = m_today;

    const ChallengeData played = GDataManager::getInstance().getCurChallengeData();
    // A day of another year, or of a month not yet begun (the clock went back), cannot be shown:
    // the calendar opens on today instead.
    const bool shownable = played.Year == m_year && played.Month >= 1 && played.Month <= m_thisMonth && played.Day >= 1 &&
                           played.Day <= getMonthDayNum(m_year, played.Month);
    if (s_fromPlay == 1 && shownable) {
        m_shownMonth = played.Month;
        m_selectedDay = played.Day;
        int between = 0;
        // Adds the lengths of the shown month and those after it, up to but not including the
        // current one, which is the distance between the two first days. From a March starting in
        // column 5 back to January of a leap year: 31 + 29 = 60, 60 % 7 = 4, so January starts in
        // column 1.
        for (int month = m_shownMonth; month < m_thisMonth; ++month) between += getMonthDayNum(m_year, month);
        m_firstWeekday = challenge::firstWeekdayBefore(m_firstWeekday, between);
    }
    m_monthDays = getMonthDayNum(m_year, m_shownMonth);
    initMonthChallenge(m_year, m_shownMonth);
    initMedalData();
}

// Replaces the loaded month. Stored records win; songs are dealt only when the store has none for
// the month, so a month keeps its songs on later visits. With no songs to deal, the map stays
// empty and getChallengeSongData returns a default record.
void ChallengeScene::initMonthChallenge(int year, int month)
{
    m_daysByDate.clear();
    m_songPool.clear();
    LocalDataManager& store = LocalDataManager::getInstance();
    std::vector<ChallengeData> records = store.loadMonthChallengeRecord(year, month);
    if (records.empty()) {
        const SongDataManager& songs = SongDataManager::getInstance();
        m_songPool = songs.getLockedSongList();
        records = challenge::generateMonth(year, month, m_songPool, songs.getUnlockSongList());
        m_songPool.clear();
        // A month's songs land together, so a month is never left half given out.
        store.runTransaction([&] {
            for (const ChallengeData& record : records) store.insertChallengeRecord(record);
            return true;
        });
    }
    for (const ChallengeData& record : records) m_daysByDate[record.Day] = record;
}

ChallengeData ChallengeScene::getChallengeSongData(int year, int month, int day)
{
    // The map is keyed by day alone, so year and month count only when the day is absent and the
    // month has to be loaded. Pass the month on display: a day already in the map is returned
    // whatever month was asked for.
    if (m_daysByDate.find(day) == m_daysByDate.end()) initMonthChallenge(year, month);
    const auto found = m_daysByDate.find(day);
    return found == m_daysByDate.end() ? ChallengeData{} : found->second;
}

int ChallengeScene::earnedMedals() const
{
    return static_cast<int>(
        std::count_if(m_daysByDate.begin(), m_daysByDate.end(), [](const auto& entry) { return entry.second.IsEarned; }));
}

// ---- layout

void ChallengeScene::initRes()
{
    m_root = ui().getUIRootNode(LayoutFile);
    if (!m_root) return;
    addChild(m_root);
    ui().initImageView(m_root, "Img_CoinBg", [this](Ref* sender) { onCoinImgClick(sender); });
    ui().initImageView(m_root, "Img_AdCoin", [this](Ref* sender) { onAdImgClick(sender); });
    m_tabBar.bind(m_root);

    if (!isEnglish()) {
        for (int i = 0; i < 7; ++i)
            if (Text* week = ui().initText(m_root, format("Text_Week%d", i)))
                week->setString(localised(format("challenge_week%d", i)));
    } else if (Node* weekImg = find("Node_WeekImg")) {
        weekImg->setVisible(true);
    }
    m_medalNode = find("Node_Medal");
    for (int i = 1; i <= challenge::GridCells; ++i) {
        // Layout names count cells from 1 and the arrays from 0. The click handler receives the
        // 1-based number, which onDateBgClick relies on.
        const size_t k = static_cast<size_t>(i - 1);
        m_dateBgs[k] = ui().initImageView(m_root, format("Img_DateBg%d", i), [this, i](Ref*) { onDateBgClick(i); });
        if (m_dateBgs[k]) m_dateBgs[k]->setVisible(false);
        m_dateNums[k] = find(format("Node_Date%d", i));
        if (m_dateNums[k]) m_dateNums[k]->removeAllChildren();
    }
    showMonthTitle();
    m_leftArrow = ui().initBtnImageView(m_root, "ImgBtn_Left", [this](Ref*) { onMonthSwitchClick(-1); });
    m_rightArrow = ui().initBtnImageView(m_root, "ImgBtn_Right", [this](Ref*) { onMonthSwitchClick(1); });
    showMonthArrows();
    if (!isEnglish()) {
        if (Text* title = ui().initText(m_root, "Text_Title")) title->setString(localised("challenge_title"));
    } else if (Node* title = find("Img_Title")) {
        title->setVisible(true);
    }
}

void ChallengeScene::screenAdaptation()
{
    if (!m_root) return;
    ui().scale9CoinStarBg(m_root);
    Node* top = find("Node_Top");
    Node* bottom = find("Node_Bottom");
    // One step above the bottom node, so the top part is drawn over it where the two overlap.
    if (top && bottom) top->setLocalZOrder(bottom->getLocalZOrder() + 1);
}

void ChallengeScene::showMonthTitle()
{
    if (Text* month = ui().initText(m_root, "Text_Month")) month->setString(localised(format("challenge_month%d", m_shownMonth)));
    const std::string days = std::to_string(m_monthDays);
    if (Text* value = ui().initText(m_root, "Text_Value3")) value->setString(days);
    // The hint over box 3 names the same count.
    if (Text* tip = ui().initText(m_root, "Text_Value_3")) tip->setString("x" + days);
}

void ChallengeScene::showMonthArrows()
{
    if (m_leftArrow) m_leftArrow->setVisible(m_shownMonth > 1);
    if (m_rightArrow) m_rightArrow->setVisible(m_shownMonth < m_thisMonth);
}

void ChallengeScene::onEnterTransitionDidFinish()
{
    BaseScene::onEnterTransitionDidFinish();
    SdkTools& sdk = SdkTools::getInstance();
    sdk.logFBNullParamEvent("show_Challenge");
    showCoinAndStar();
    showCalendar();
    // The calendar and song are drawn before playGetMedalAction, so a day about to receive its
    // medal still looks unearned while the medal flies; onMedalActionDone redraws them afterwards.
    showChallengeSong(m_year, m_shownMonth, m_selectedDay);
    showMedalProgress();
    playGetMedalAction();
    sdk.setBannerAdVisible(false, nullptr);
}

void ChallengeScene::onExitTransitionDidStart()
{
    // A box pop-up belongs to this screen; the coins of a claimed box are already stored.
    m_boxPopup = nullptr;
    BaseScene::onExitTransitionDidStart();
}

// ---- top bar

void ChallengeScene::showCoinAndStar() { TopBar::showCoinAndStar(m_root); }

void ChallengeScene::onCoinImgClick(Ref*) { TopBar::showGetCoinFrame(*this, m_root); }

void ChallengeScene::onAdImgClick(Ref*)
{
    if (TopBar::hasCoinVideoLeft(*this)) TopBar::showCoinVideo(*this, m_root);
}

// ---- the calendar

void ChallengeScene::showCalendar()
{
    if (!m_root) return;
    // In the current month days after today are not playable yet; in an earlier month the whole
    // month is.
    const int lastPlayable = m_shownMonth == m_thisMonth ? m_today : m_monthDays;
    Node* select = find("Img_Select");
    if (select) select->setVisible(false);
    for (int i = 0; i < challenge::GridCells; ++i) {
        ImageView* bg = m_dateBgs[static_cast<size_t>(i)];
        Node* holder = m_dateNums[static_cast<size_t>(i)];
        if (holder) holder->removeAllChildren();
        if (bg) bg->setVisible(false);
        // Turns a 0-based cell into a day: with the first day in column 4, cell 4 is day 1 and
        // cell 18 is day 15. The widest case, column 6 with 31 days, ends at cell 36 and fits the
        // 42 cells.
        const int day = i - m_firstWeekday + 1;
        if (i < m_firstWeekday || day > m_monthDays) continue;
        const bool playable = day <= lastPlayable;
        if (holder) {
            const std::string frame = format(playable ? "challenge_img_num_w_%d.png" : "challenge_img_num_b_%d.png", day);
            if (ImageView* number = ImageView::create(frame, TextureResType::Plist)) holder->addChild(number);
        }
        // Days still to come keep their number, but their background stays hidden.
        if (!playable || !bg) continue;
        bg->setVisible(true);
        const auto record = m_daysByDate.find(day);
        if (record != m_daysByDate.end() && record->second.IsFinish && record->second.IsEarned) {
            setFrame(bg, "challenge_img_icon_medal.png", true);
            // The medal takes the place of the number. It also replaces the background frame that
            // would mark the selection, so a selected medal day is marked by moving Img_Select
            // onto it instead.
            if (holder) holder->removeAllChildren();
            if (select && day == m_selectedDay) {
                select->setPosition(bg->getPosition());
                select->setVisible(true);
            }
            continue;
        }
        setFrame(bg, day == m_selectedDay ? "challenge_img_date_bg_1.png" : "challenge_img_date_bg_0.png", true);
    }
}

void ChallengeScene::showChallengeSong(int year, int month, int day)
{
    const ChallengeData record = getChallengeSongData(year, month, day);
    // A day without a song leaves the panel, and the record held by the play button, as they were.
    if (record.SongId < 1 || !m_root) return;
    const SongData song = SongDataManager::getInstance().getSongDataById(record.SongId);
    const int country = song.CountryId;
    setFrame(findImage("Img_CellBg"), format("challenge_img_cell_bg%d.png", country), true);
    setFrame(findImage("Img_Country"), format("challenge_img_country_cd%d.png", country), true);
    setFrame(findImage("Img_Difficulty"),
             format("challenge_img_difficulty%d.png", SongDataManager::getInstance().getSongDifficulty(song)), true);
    for (int i = 1; i <= 3; ++i) {
        ImageView* star = findImage(format("Img_Star%d", i));
        // A best of 2 lights stars 1 and 2 and gives star 3 the empty frame in the country's
        // colour.
        if (record.BestStar >= i) setFrame(star, "challenge_img_star.png", false);
        else setFrame(star, format("challenge_img_star_bg%d.png", country), true);
    }
    // The handler keeps its own copies of song and record, so a later change to m_daysByDate does
    // not reach it. Call this method again after changing the record of the selected day.
    ui().initImageView(
        m_root, "ImgBtn_Play", [this, song, record](Ref*) { onPlayBtnClick(song, record); }, false, "game_start.mp3");
    if (Text* name = ui().initText(m_root, "Text_SongName")) {
        name->setString(song.SongName);
        name->setTextColor(songNameColor(country));
    }
}

void ChallengeScene::onDateBgClick(int cell)
{
    // The cell counts from 1 here, so no + 1 is needed: with the first day in column 4, cell 19 is
    // day 15, the same day showCalendar puts at index 18.
    const int day = cell - m_firstWeekday;
    if (day == m_selectedDay) return;
    m_selectedDay = day;
    showCalendar();
    showChallengeSong(m_year, m_shownMonth, m_selectedDay);
}

void ChallengeScene::onMonthSwitchClick(int step)
{
    const int target = m_shownMonth + step;
    // The arrows are hidden at the ends; a stray call stays within January and this month.
    if (target < 1 || target > m_thisMonth) return;
    // Saved before m_monthDays is overwritten, because going forward needs the length of the month
    // being left, while going back needs the length of the month being entered.
    const int leftMonthDays = m_monthDays;
    m_shownMonth = target;
    showMonthArrows();
    m_monthDays = getMonthDayNum(m_year, m_shownMonth);
    // Today in the current month, the last day in an earlier one, so the selection is a playable
    // day either way.
    m_selectedDay = m_shownMonth == m_thisMonth ? m_today : m_monthDays;
    // Each helper moves by one month only, so step has to be -1 or 1. From column 5 back into a
    // 29-day month: 5 - 1 = 4; forward again: 4 + 1 = 5.
    m_firstWeekday = step < 0 ? challenge::firstWeekdayBefore(m_firstWeekday, m_monthDays)
                              : challenge::firstWeekdayAfter(m_firstWeekday, leftMonthDays);
    showMonthTitle();
    initMonthChallenge(m_year, m_shownMonth);
    initMedalData();
    showCalendar();
    showChallengeSong(m_year, m_shownMonth, m_selectedDay);
    showMedalProgress();
}

void ChallengeScene::onPlayBtnClick(const SongData& song, const ChallengeData& record)
{
    SdkTools::getInstance().logFBNullParamEvent("click_challenge_play");
    SongDataManager::getInstance().setCurSongIdx(song.SongIdx);
    GDataManager& session = GDataManager::getInstance();
    // The challenge flag and the day's record go into the session before the song starts, so that
    // they are in place for the run; medalDue reads that record again on the way back.
    session.setIsChallenge(true);
    session.setCurChallengeData(record);
    // An unreadable chart leaves the player here, told why, and the next song played is no
    // challenge.
    if (!startSongOrSayWhy(song)) session.setIsChallenge(false);
}

// ---- the medal

ChallengeData ChallengeScene::medalDue() const
{
    const ChallengeData played = GDataManager::getInstance().getCurChallengeData();
    // The star count comes from two places, the session's record and the run in GameManager, and
    // the higher one counts.
    const int stars = std::max(played.BestStar, GameManager::getInstance().getStarNum());
    if (s_fromPlay == 1 && !played.IsEarned && stars >= 3 && played.Year == m_year && played.Month == m_shownMonth) {
        // The calendar's copy may be older than the day the result screen just stored.
        return played;
    }
    // A day won with three stars whose medal never landed (the app stopped on the way back).
    for (const auto& [day, record] : m_daysByDate)
        if (record.IsFinish && !record.IsEarned) return record;
    // The default record has day 0, which playGetMedalAction takes as nothing to award.
    return {};
}

// Awards one medal per call: it stores the day and the month's count first, then starts the
// animation. Stopping midway through the flight therefore loses only the animation, not the medal.
void ChallengeScene::playGetMedalAction()
{
    ChallengeData day = medalDue();
    const int cell = m_firstWeekday + day.Day - 1;
    // These checks come before the writes, so when the medal has no node or cell to fly to,
    // nothing is stored and the day stays unearned.
    if (!m_medalNode || day.Day < 1 || cell < 0 || cell >= challenge::GridCells || !m_dateBgs[static_cast<size_t>(cell)]) return;
    // The medal is the player's from now on; the calendar shows it once it has flown in.
    day.IsEarned = true;
    LocalDataManager& store = LocalDataManager::getInstance();
    // Written before the count, so an interruption between the two leaves the count too low, which
    // the max below makes up for.
    store.updateChallengeRecord(day);
    GDataManager& session = GDataManager::getInstance();
    const ChallengeData played = session.getCurChallengeData();
    // The session's copy must be marked too: medalDue looks at it first, and an unearned copy
    // would bring the same medal up again on the next arrival from play.
    if (played.Year == day.Year && played.Month == day.Month && played.Day == day.Day) session.setCurChallengeData(day);
    const std::string key = challenge::medalCountKey(m_year, m_shownMonth);
    // m_daysByDate does not show the new medal yet, hence the + 1 on both sides. With 6 stored but
    // 7 days earned, the result is 8 rather than 7.
    m_medalCount = std::max(store.getUserIntValue(key.c_str(), 0) + 1, earnedMedals() + 1);
    store.setUserIntValue(key.c_str(), m_medalCount);
    m_medalDay = day;

    // The animation may outlast the scene, so the callbacks hold a weak reference and do nothing
    // once the scene is gone.
    WeakRef<ChallengeScene> self(this);
    ui().playStudioAnimation(m_medalNode, LayoutFile, "ShowMedal", false, [self, cell] {
        if (ChallengeScene* scene = self.get()) scene->onMedalStudioActionDone(cell);
    });
}

void ChallengeScene::onMedalStudioActionDone(int cell)
{
    if (!m_medalNode || cell < 0 || cell >= challenge::GridCells) return;
    ImageView* bg = m_dateBgs[static_cast<size_t>(cell)];
    Node* parent = m_medalNode->getParent();
    if (!bg || !bg->getParent() || !parent) return;
    // MoveTo works in the space of the medal's parent, while the cell's position is in the space
    // of its own parent, so the point goes through world coordinates.
    const Vec2 target = parent->convertToNodeSpace(bg->getParent()->convertToWorldSpace(bg->getPosition()));
    m_medalNode->stopAllActions();
    WeakRef<ChallengeScene> self(this);
    m_medalNode->runAction(Sequence::create(MoveTo::create(kMedalFlyTime, target), CallFunc::create([self, cell] {
                                                if (ChallengeScene* scene = self.get()) scene->onMedalActionDone(cell);
                                            })));
    // Runs as long as the flight, so the medal reaches full scale just as it lands.
    if (Node* medal = ui().seekNodeByName(m_medalNode, "Img_Medal")) medal->runAction(ScaleTo::create(kMedalFlyTime, 1.f));
    AudioManager::getInstance().playAudio("medal_down.mp3", false, -1);
}

void ChallengeScene::onMedalActionDone(int)
{
    if (m_medalNode) m_medalNode->setVisible(false);
    const ChallengeData day = m_medalDay;
    m_medalDay = {};
    // The player may have turned to another month while the medal flew.
    if (day.Day < 1 || day.Month != m_shownMonth) return;
    // Only now does the loaded month learn of the medal. If another month is on display this is
    // skipped, because the map is keyed by day and would mark the wrong month; turning back
    // reloads the stored record.
    m_daysByDate[day.Day] = day;
    showCalendar();
    showMedalProgress();
    // Gives the play button the earned record when the medal's day is selected; with the old copy,
    // replaying the day would put an unearned record back into the session.
    showChallengeSong(m_year, m_shownMonth, m_selectedDay);
}

} // namespace melodrift
