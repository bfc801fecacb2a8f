// Rows are found by time: the first at or after the start share, and for a loop the first at or
// after its end share.
#include "game/gameplay/PracticeSection.h"

#include <algorithm>

namespace melodrift {

PracticeSection PracticeSection::of(const SongData& song, const PracticeSettings& settings)
{
    PracticeSection section;
    const double tempo = song.Tempo > 0.f ? song.Tempo : kDefaultTempo;
    section.leadIn = kBeatsPerBar * 60.0 / tempo;
    const std::vector<SongTileData>& rows = song.TileList;
    if (rows.empty()) return section;
    const double length = rows.back().Time;
    const auto firstAtOrAfter = [&rows](double time) {
        return static_cast<size_t>(
            std::lower_bound(rows.begin(), rows.end(), time, [](const SongTileData& row, double t) { return row.Time < t; }) -
            rows.begin());
    };
    const int startPercent = std::clamp(settings.startPercent, 0, 100);
    section.firstRow = std::min(firstAtOrAfter(length * startPercent / 100.0), rows.size() - 1);
    section.endRow = rows.size();
    const int endPercent = startPercent + PracticeSettings::kSectionShare;
    if (settings.loop && endPercent < 100)
        section.endRow = std::max(firstAtOrAfter(length * endPercent / 100.0), section.firstRow + 1);
    section.start = rows[section.firstRow].Time;
    return section;
}

} // namespace melodrift
