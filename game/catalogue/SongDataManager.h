// The song catalogue: "SongList.csv" merged with each song's saved results, the questions menus
// and the play scene ask of it, and loading a song's chart.
#pragma once

#include "engine/base/Ref.h"
#include "game/storage/SongData.h"

#include <string>
#include <vector>

namespace melodrift {

class SongDataManager : public engine::Ref {
public:
    static SongDataManager& getInstance();
    void init();

    // Rebuilds the list and the user's total stars; a missing file leaves the list empty.
    void loadAllSongs();
    // Copies; a default SongData when there is no such song.
    SongData getSongDataById(int songId) const;
    SongData getSongDataByIndex(int position) const;
    // Saves the best result to the database and into the catalogue.
    void saveSongRecord(const SongData& song);
    // Overwrites the catalogue entry with the same SongId, chart and timing included.
    void updateSongList(const SongData& song);
    int getSongDifficulty(const SongData& song) const;
    int getCountryStarNum(int countryId) const;
    int getCountryUnlockSongNum(int countryId) const;
    std::vector<SongData> getAllSongList() const { return m_songs; }
    std::vector<SongData> getLockedSongList() const;
    std::vector<SongData> getUnlockSongList() const;
    int getPlayedSongNum() const;
    void updateAllSongsStarNum();
    // Appends the chart to song.TileList; false (and nothing changed) when the file is missing.
    bool loadTileData(SongData& song);
    // Replaces song.TileList with its chart; false when the chart is missing or puts no tile
    // anywhere (an error page or a broken file, not a song).
    bool loadPlayableChart(SongData& song);

    int getCurSongIdx() const { return m_CurSongIdx; }
    void setCurSongIdx(int value) { m_CurSongIdx = value; }
    float getBlockSpeed() const { return m_BlockSpeed; }
    void setBlockSpeed(float value) { m_BlockSpeed = value; }
    std::string getSongListName() const { return m_SongListName; }
    void setSongListName(const std::string& value) { m_SongListName = value; }

private:
    SongDataManager() = default;

    std::vector<SongData> m_songs;
    int m_CurSongIdx = 0;
    float m_BlockSpeed = 0.f;
    std::string m_SongListName;
};

} // namespace melodrift
