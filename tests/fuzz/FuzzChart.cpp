// A song's chart as the play scene loads it, and the check a downloaded chart must pass.
#include "game/catalogue/SongDataManager.h"
#include "game/download/DownloadCheck.h"
#include "tests/fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0) return 0;
    // The first byte picks plain or encoded and the scroll speed; the rest is the file.
    melodrift::SongData song;
    song.TilePath = fuzz::folder();
    song.TileFile = "chart.csv";
    song.IsEncrypt = data[0] & 1;
    song.BlockSpeed = static_cast<float>(data[0] >> 1) * 20.f;
    fuzz::writeInput(data + 1, size - 1, song.TileFile);
    melodrift::SongDataManager::getInstance().loadTileData(song);
    double end = 0;
    melodrift::downloadcheck::checkChart(song.TilePath + song.TileFile, song.IsEncrypt != 0, &end);
    return 0;
}
