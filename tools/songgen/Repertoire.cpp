// The bundled songs name their folders ("Tiles/", "Songs/") in the catalogue, as they are found
// through the search paths; downloaded songs keep bare names under the download folders.
#include "tools/songgen/Repertoire.h"

#include "tools/songgen/ScoreReader.h"

#include <fstream>
#include <set>
#include <sstream>

namespace songgen {

// Turns the hand-kept repertoire into the CSV catalogue. makeSongList has readRepertoire parse and
// check the whole list first, then opens each score for its title, author and tempo and writes one
// row per entry. The order of the lines matters, since an entry's position decides its index, its
// country and whether it gets the bundled folders. On failure the output arguments may already
// hold part of the result, so use them only after true.
bool readRepertoire(const std::string& path, std::vector<RepertoireEntry>& entries, std::string& error)
{
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot be read";
        return false;
    }
    std::set<int> ids;
    std::set<std::string> stems;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        std::istringstream fields(line.substr(0, line.find('#')));
        RepertoireEntry e;
        int encrypt = 0;
        // A blank or comment-only line has no first field. It is still counted, so error messages
        // give the real line number.
        if (!(fields >> e.score)) continue;
        if (!(fields >> e.songId >> e.unlockType >> e.unlockValue >> encrypt)) {
            error = path + ":" + std::to_string(number) + ": needs score, id, unlock type, unlock value, encrypt";
            return false;
        }
        // Optional: without it the adjustment stays 0.
        fields >> e.speedAdjust;
        e.encrypt = encrypt != 0;
        static const std::set<int> unlockTypes = {1, 2, 3, 4, 999};
        // Each insert both tests for a repeat and records the value. Stems must be unique across
        // folders because they name the chart and music files: us/a.txt and japan/a.txt would
        // clash.
        if (!unlockTypes.count(e.unlockType) || e.songId < 1 || !ids.insert(e.songId).second ||
            !stems.insert(songStem(e)).second) {
            error = path + ":" + std::to_string(number) + ": bad unlock type, or a repeated id or name";
            return false;
        }
        entries.push_back(e);
    }
    return true;
}

std::string songStem(const RepertoireEntry& entry)
{
    // Without a slash, rfind gives npos and npos + 1 wraps to 0, which keeps the whole name.
    // "japan/a.b.txt" becomes "a.b", as only the last extension goes.
    std::string name = entry.score.substr(entry.score.rfind('/') + 1);
    return name.substr(0, name.rfind('.'));
}

std::string csvField(const std::string& text)
{
    // Quoted only when it must be, so plain titles read the same with any CSV reader.
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) {
        // Line breaks are dropped so that a song stays on one row.
        if (c == '\r' || c == '\n') continue;
        quoted += c;
        if (c == '"') quoted += '"';
    }
    return quoted + "\"";
}

bool makeSongList(const std::string& repertoirePath, std::string& csv, std::string& error)
{
    std::vector<RepertoireEntry> entries;
    if (!readRepertoire(repertoirePath, entries, error)) return false;
    auto slash = repertoirePath.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : repertoirePath.substr(0, slash);
    csv = "SongIdx,SongId,SongName,AuthorName,UnlockType,UnlockValue,TileFile,MusicFile,Tempo,SpeedAdjust,CountryId,IsEncrypt\n";
    for (size_t i = 0; i < entries.size(); ++i) {
        const RepertoireEntry& e = entries[i];
        // A fresh score per entry, so no title or speed carries over from the song before.
        Score score;
        if (!readScoreFile(folder + "/" + e.score, score, error)) return false;
        // Positions count from 0 here: entries 0 to 2 are bundled, entries 0 to 29 belong to
        // country 1 and entry 30 opens country 2.
        const bool bundled = i < kBundledSongs;
        const std::string stem = songStem(e);
        std::ostringstream row;
        row << i + 1 << ',' << e.songId << ',' << csvField(score.title) << ',' << csvField(score.author) << ',' << e.unlockType
            << ',' << e.unlockValue << ',' << (bundled ? "Tiles/" : "") << stem << ',' << (bundled ? "Songs/" : "") << stem << ','
            << score.catalogueTempo() << ',' << e.speedAdjust << ',' << i / kSongsPerCountry + 1 << ',' << (e.encrypt ? 1 : 0)
            << '\n';
        csv += row.str();
    }
    return true;
}

} // namespace songgen
