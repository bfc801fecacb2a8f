// The song catalogue read from SongList.csv and merged with the database.
#include "game/catalogue/SongDataManager.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::writeInput(data, size, "SongList.csv");
    melodrift::SongDataManager& songs = melodrift::SongDataManager::getInstance();
    songs.loadAllSongs();
    for (const melodrift::SongData& song : songs.getAllSongList()) songs.getSongDifficulty(song);
    songs.getLockedSongList();
    songs.getPlayedSongNum();
    return 0;
}
