// One row of a song's chart (when it reaches the pitch line, how tall it is, which columns hold
// tiles), and the two kinds of tile node.
#pragma once

#include <vector>

namespace melodrift {

enum TileTypeEnum : int { TileTypeStart = 1, TileTypeNormal = 2 };

struct SongTileData {
    float Time = 0.f;    // seconds from the start of the music
    float SubTime = 0.f; // carried along, unused by play
    float Height = 0.f;  // design pixels: one row for a short tile, the hold length for a long one
    bool IsLong = false;
    std::vector<int> Lanes = std::vector<int>(4, 0); // above 0 puts a tile in that column
};

} // namespace melodrift
