// Timing helpers of a rendered score.
#include "tools/songgen/Score.h"

#include <algorithm>

namespace songgen {

double Score::end() const
{
    double last = 0;
    for (const auto* list : {&melody, &backing})
        for (const Note& n : *list) last = std::max(last, n.start + n.length);
    return last;
}

void Score::ensureLeadIn(double seconds)
{
    if (melody.empty()) return;
    double first = melody.front().start;
    for (const Note& n : melody) first = std::min(first, n.start);
    double earliest = first;
    for (const Note& n : backing) earliest = std::min(earliest, n.start);
    // Nothing may sound before the first melody note, or the chart would lag the music.
    double shift = std::max(seconds - first, 0.0);
    shift = std::max(shift, -earliest);
    if (shift <= 0) return;
    for (auto* list : {&melody, &backing})
        for (Note& n : *list) n.start += shift;
}

} // namespace songgen
