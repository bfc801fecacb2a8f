// What a finished run pays, stored at the moment the run is decided: the play scene stores it
// before any interstitial or transition, so a kill after the run's end neither forgets it nor pays
// it twice, and the result screens only show what was stored.
#pragma once

#include "game/storage/ChallengeData.h"
#include "game/storage/SongData.h"

#include <vector>

namespace melodrift {

enum class RunKind { Song, Challenge };

// What storing a run gave, for its result screen to announce.
struct StoredRun {
    // False when the disk refused: the same writes are tried again later, nothing is announced.
    bool stored = false;
    // The run's coins (at least one).
    int coins = 0;
    // A song run: the song played with its new bests, the songs its stars unlocked and the
    // one-time reward given (-1 for none).
    SongData playedSong;
    std::vector<SongData> starUnlockSongs;
    int rewardIndex = -1;
    // A challenge run: the day with its new bests.
    ChallengeData dayRecord;
};

class RunResult {
public:
    // Stores the run GameManager holds for the song played (or, in a challenge, for the session's
    // day): its record, its coins, the songs its stars unlock and the one-time tile reward, with
    // one more play counted when countPlay, in one transaction. Kept for take().
    static void store(bool countPlay);
    // What store() kept, handed over once; a result screen built with nothing kept (no play
    // scene before it) stores the run now as its kind of run, without counting a play.
    static StoredRun take(RunKind kind);
    // A new run starts: what an earlier one kept and nobody took is dropped.
    static void forget();

    // The one-time tile-skin rewards after the first and the second song.
    struct OneTimeReward {
        int eId;
        int eType;
        const char* param;
    };
    static const OneTimeReward& oneTimeReward(int rewardIndex);

private:
    static StoredRun storeSongRun(bool countPlay);
    static StoredRun storeChallengeRun(bool countPlay);
    // Unlocks and saves the songs the player's stars now reach (once three songs are played).
    static std::vector<SongData> checkStarUnlock();
    // Gives and saves the tile-skin reward of the first or the second song (catalogue position
    // playedIdx) when not given yet; its index, or -1.
    static int grantOneTimeReward(int playedIdx);
};

} // namespace melodrift
