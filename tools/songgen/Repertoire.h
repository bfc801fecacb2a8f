// The song list as maintained by hand (content/scores/Repertoire.txt): catalogue order, ids,
// unlock rules and encoding per score; and the SongList.csv the game reads, made from it.
#pragma once

#include <string>
#include <vector>

namespace songgen {

constexpr int kSongsPerCountry = 30;
constexpr int kBundledSongs = 3;

struct RepertoireEntry {
    std::string score; // path relative to the repertoire file
    int songId = 0;
    int unlockType = 1;
    int unlockValue = 0;
    bool encrypt = false;
    int speedAdjust = 0; // design pixels per second added to the scroll speed
};

// "SCORE SONG_ID UNLOCK_TYPE UNLOCK_VALUE ENCRYPT [SPEED_ADJUST]" a line, "#" comments.
bool readRepertoire(const std::string& path, std::vector<RepertoireEntry>& entries, std::string& error);
// The file name of a song's chart and music without extension: the score's name.
std::string songStem(const RepertoireEntry& entry);
// One CSV cell: text with a comma or a quote is quoted, its quotes doubled.
std::string csvField(const std::string& text);
// Reads every score for its title, author and tempo; countries follow in blocks of thirty.
bool makeSongList(const std::string& repertoirePath, std::string& csv, std::string& error);

} // namespace songgen
