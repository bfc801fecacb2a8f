// Stores a finished run in one transaction, once, and keeps what that gave for the result screen.
#include "game/core/RunResult.h"

#include "game/catalogue/SongDataManager.h"
#include "game/core/GDataManager.h"
#include "game/core/GameManager.h"
#include "game/storage/LocalDataManager.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace melodrift {

namespace {

// The row number is the zero-based catalogue index of the song that earns it: row 0 for the first
// song, row 1 for the second. grantOneTimeReward relies on this order.
constexpr RunResult::OneTimeReward Rewards[] = {{2, ElementTypeColor, "Tiles_color_id"}, {4, ElementTypeHead, "Tiles_dog_id"}};

// Stored by the play scene, until its result screen takes it.
std::optional<StoredRun> s_kept;

void countPlay(LocalDataManager& store)
{
    // Reads the record afresh, so coins written just before in the same transaction are not
    // overwritten by an older copy.
    UserData user = store.getCurUserData();
    user.PlayCount += 1;
    store.updateUserData(user);
}

} // namespace

// The index is not checked: only 0 and 1 are valid, so a caller holding a run's rewardIndex must
// rule out -1 first.
const RunResult::OneTimeReward& RunResult::oneTimeReward(int rewardIndex) { return Rewards[rewardIndex]; }

void RunResult::store(bool countPlay)
{
    s_kept = GDataManager::getInstance().getIsChallenge() ? storeChallengeRun(countPlay) : storeSongRun(countPlay);
}

StoredRun RunResult::take(RunKind kind)
{
    // With nothing kept, the run is stored now and not counted as a play. kind matters only in
    // this case; a kept run is handed over whatever kind is asked for.
    if (!s_kept) s_kept = kind == RunKind::Challenge ? storeChallengeRun(false) : storeSongRun(false);
    StoredRun run = std::move(*s_kept);
    // Taking empties the slot, so take once for each finished run: another call would find nothing
    // kept and store the run again.
    s_kept.reset();
    return run;
}

void RunResult::forget() { s_kept.reset(); }

StoredRun RunResult::storeSongRun(bool play)
{
    GameManager& game = GameManager::getInstance();
    // The current song index counts from 1 and the catalogue from 0, so song 1 becomes index 0.
    const int playedIdx = SongDataManager::getInstance().getCurSongIdx() - 1;
    StoredRun run;
    // A finished run pays at least one coin, even when none was collected.
    run.coins = std::max(game.getCoinNum(), 1);
    run.playedSong = SongDataManager::getInstance().getSongDataByIndex(playedIdx);
    // Bests only rise: a stored 2 and a run of 3 stars give 3, while a run of 1 leaves the 2.
    run.playedSong.BestStarNum = std::max(run.playedSong.BestStarNum, game.getStarNum());
    run.playedSong.BestScore = std::max(run.playedSong.BestScore, game.getGameScore());

    // Should the disk refuse, the same writes are tried again later, so they hold copies.
    auto outcome = std::make_shared<StoredRun>();
    run.stored = LocalDataManager::getInstance().runTransactionOrRetry(
        [played = run.playedSong, coins = run.coins, playedIdx, play, outcome] {
            // No catalogue song behind the index: nothing of it to keep.
            if (played.SongId > 0) SongDataManager::getInstance().saveSongRecord(played);
            // Runs after the song's record is saved, so that stars just earned can count towards
            // the total.
            outcome->starUnlockSongs = checkStarUnlock();
            LocalDataManager& store = LocalDataManager::getInstance();
            // Read inside the transaction, so a later retry adds the coins to the balance of that
            // moment and not to an old one.
            UserData user = store.getCurUserData();
            user.Coin += coins;
            store.updateUserData(user);
            if (play) countPlay(store);
            outcome->rewardIndex = grantOneTimeReward(playedIdx);
            return true;
        });
    // What is not stored yet is not announced.
    if (run.stored) {
        // outcome is shared with the stored work, which may run again after this method has
        // returned; its values are copied only when the first try went through.
        run.starUnlockSongs = outcome->starUnlockSongs;
        run.rewardIndex = outcome->rewardIndex;
    }
    return run;
}

StoredRun RunResult::storeChallengeRun(bool play)
{
    GameManager& game = GameManager::getInstance();
    GDataManager& session = GDataManager::getInstance();
    // The raised coin count is written back to the run's state too, which storeSongRun does not
    // do.
    game.setCoinNum(std::max(game.getCoinNum(), 1));
    StoredRun run;
    run.coins = game.getCoinNum();
    run.dayRecord = session.getCurChallengeData();
    run.dayRecord.BestScore = std::max(run.dayRecord.BestScore, game.getGameScore());
    run.dayRecord.BestStar = std::max(run.dayRecord.BestStar, game.getStarNum());
    // Once finished, a day stays finished, even if a later run earns fewer than three stars.
    run.dayRecord.IsFinish = run.dayRecord.IsFinish || game.getStarNum() >= 3;
    session.setCurChallengeData(run.dayRecord);

    LocalDataManager& store = LocalDataManager::getInstance();
    // The work refers to locals of this method, so it must not be kept for a later try the way
    // storeSongRun's is.
    run.stored = store.runTransaction([&] {
        store.insertChallengeRecord(run.dayRecord);
        UserData user = store.getCurUserData();
        user.Coin += run.coins;
        store.updateUserData(user);
        if (play) countPlay(store);
        return true;
    });
    return run;
}

std::vector<SongData> RunResult::checkStarUnlock()
{
    std::vector<SongData> unlocked;
    SongDataManager& songs = SongDataManager::getInstance();
    // No song opens by stars until at least three have been played.
    if (songs.getPlayedSongNum() < 3) return unlocked;
    const std::vector<SongData> all = songs.getAllSongList();
    int totalStars = 0;
    for (const SongData& song : all) totalStars += song.BestStarNum;
    for (SongData song : all) {
        // Stars are compared, not spent: a total of 10 opens a song asking for 5 and another
        // asking for 10 in the same pass.
        if (song.IsUnlock || song.UnlockType != SongUnlockStars || song.UnlockValue > totalStars) continue;
        song.IsUnlock = true;
        unlocked.push_back(song);
        songs.saveSongRecord(song);
    }
    return unlocked;
}

int RunResult::grantOneTimeReward(int playedIdx)
{
    // Only the first two catalogue songs carry a reward; this also keeps the index inside Rewards,
    // with -1 meaning that nothing was granted.
    if (playedIdx != 0 && playedIdx != 1) return -1;
    const OneTimeReward& reward = Rewards[playedIdx];
    LocalDataManager& store = LocalDataManager::getInstance();
    ElementData element = store.getElementData(reward.eId, reward.eType, 0);
    // The unlocked flag is what makes the reward one-time: a replay of the same song finds it set
    // and grants nothing.
    if (element.IsUnlock) return -1;
    element.IsUnlock = 1;
    element.IsInUse = 1;
    store.updateElementData(element);
    return playedIdx;
}

} // namespace melodrift
