// One catalogue song: identity, texts, unlock rule, chart and music files, scroll speed, the
// player's best result and, once loaded, its chart and music timing.
#pragma once

#include "game/storage/SongTileData.h"

#include <string>
#include <vector>

namespace melodrift {

// How a locked song is offered (the catalogue's column; other values are logged and offer nothing).
enum SongUnlockType : int {
    SongUnlockFree = 1,
    SongUnlockCoins = 2,
    SongUnlockVideo = 3,
    SongUnlockStars = 4,
    SongUnlockCoinsOrVideo = 999,
};

struct SongData {
    int SongIdx = 0; // 1-based catalogue index as written in the file
    int SongId = 0;  // stable id, key of the song's database row
    std::string SongName;
    std::string AuthorName;
    int UnlockType = SongUnlockFree; // a SongUnlockType, kept as read
    int UnlockValue = 0;
    std::string TileFile;
    std::string MusicFile;
    std::string TilePath; // empty: found through the search paths
    std::string MusicPath;
    float Tempo = 0.f;
    float BlockSpeed = 0.f; // design pixels per second
    int CountryId = 0;
    int BestStarNum = 0;
    int BestScore = 0;
    int IsEncrypt = 0;
    bool IsUnlock = false;
    bool IsLike = false;
    std::vector<SongTileData> TileList;
    int TileCount = 0; // 0 until the chart is loaded
    float MusicDuration = 0.f;
    float PlayTime = 0.f;
};

} // namespace melodrift
