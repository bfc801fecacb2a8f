// One catalogue song: identity, texts, unlock rule, chart and music files, scroll speed, the
// player's best result and, once loaded, its chart and music timing.
#pragma once

#include "game/storage/SongTileData.h"

#include <string>
#include <vector>

namespace melodrift {

struct SongData {
    int SongIdx = 0; // 1-based catalogue index as written in the file
    int SongId = 0;  // stable id, key of the song's database row
    std::string SongName;
    std::string AuthorName;
    // 1 free, 2 coins, 3 a rewarded video, 4 total stars, 999 coins or a rewarded video.
    int UnlockType = 1;
    int UnlockValue = 0;
    std::string TileFile;
    std::string MusicFile;
    std::string TilePath;  // empty: found through the search paths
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
