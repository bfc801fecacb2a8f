// Column choice follows the hand: up the scale moves right, down moves left, the size of the
// step grows with the interval, and fast notes never repeat a column.
#include "tools/songgen/Chart.h"

#include "game/storage/EncodingKeys.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace songgen {
namespace {

// Builds the tile chart from the melody and writes it as CSV or encoded text. makeChart sorts the
// notes, groups those that start together into onsets and gives each onset one row, unless it
// comes too soon after the last row. The columns of a row depend on the row before it, through the
// previous lanes, column, pitch and start carried along the loop, so onsets must be handled in
// time order. chartCsv then prints the rows, and encodeChartText packs any text into base64
// characters.
constexpr double kLongBeats = 2.0;
constexpr double kSameOnsetSeconds = 0.001;
// Shorter gaps than this (in beats) count as fast.
constexpr double kFastBeats = 1.0;

int stepFor(int interval)
{
    int size = std::abs(interval);
    if (size == 0) return 0;
    if (size <= 2) return 1;
    // An interval of 3 semitones moves one column and 4 moves two.
    if (size <= 4) return 1 + (size == 4);
    return size <= 9 ? 2 : 3;
}

struct Onset {
    std::vector<const Note*> notes; // highest first
    double start = 0;
};

std::string number(double value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string s = buffer;
    // "%.3f" always writes a decimal point, so stripping zeros stops there and leaves whole
    // numbers intact: 1500 goes from "1500.000" to "1500." and then "1500".
    s.erase(s.find_last_not_of('0') + 1);
    if (s.back() == '.') s.pop_back();
    return s;
}

} // namespace

Chart makeChart(const std::vector<Note>& melody, int catalogueTempo)
{
    std::vector<const Note*> sorted;
    // The pointers refer to the caller's notes, so melody must stay unchanged while the chart is
    // built.
    for (const Note& n : melody) sorted.push_back(&n);
    std::stable_sort(sorted.begin(), sorted.end(), [](const Note* a, const Note* b) {
        return a->start < b->start - kSameOnsetSeconds ||
               (std::abs(a->start - b->start) <= kSameOnsetSeconds && a->pitch > b->pitch);
    });

    std::vector<Onset> onsets;
    for (const Note* n : sorted) {
        // Measured from the onset's first note, not its latest, so a chain of close notes cannot
        // stretch one onset.
        if (!onsets.empty() && n->start - onsets.back().start <= kSameOnsetSeconds) onsets.back().notes.push_back(n);
        else onsets.push_back({{n}, n->start});
    }

    Chart chart;
    // A tempo of 120 gives 0.25 seconds a row; the lower limit of 1 avoids dividing by zero.
    const double rowSeconds = 30.0 / std::max(catalogueTempo, 1);
    int column = -1;
    std::array<int, 4> previous{};
    int lastPitch = 0;
    // So far back that the first onset passes the spacing test and never counts as fast.
    double lastStart = -1e9;
    double lastBeatSeconds = 0.5;
    for (const Onset& onset : onsets) {
        // Tiles of one row height would overlap the previous row.
        if (onset.start - lastStart < rowSeconds - 1e-6) {
            // The carried state is left alone, so the next onset is measured from the last row
            // kept.
            ++chart.dropped;
            continue;
        }
        const Note& top = *onset.notes.front();
        // Only exactly two notes make a two-lane row; three or more get one lane, chosen from the
        // highest.
        const bool dyad = onset.notes.size() == 2;
        // Seconds per beat come from the note itself; one without beats borrows the last row's
        // value.
        const double beatSeconds = top.beats > 0 ? top.length / top.beats : lastBeatSeconds;
        const double gapBeats = (onset.start - lastStart) / beatSeconds;

        int next;
        if (column < 0) {
            // Six semitones a column from pitch 60: 72 starts in column 2, and 78 or above in
            // column 3.
            next = std::clamp((top.pitch - 60) / 6, 0, 3);
        } else {
            const int interval = top.pitch - lastPitch;
            int step = stepFor(interval);
            const int direction = interval > 0 ? 1 : -1;
            if (step == 0 && gapBeats < kFastBeats - 1e-6) step = 1; // a repeated note moves over, toward the middle
            int target = column + (interval == 0 ? (column < 2 ? 1 : -1) : direction) * step;
            if (target < 0 || target > 3) {
                // No room that way: the same reach the other way, else the far side.
                target = column - direction * step;
                // From column 1, a rise of 10 semitones asks for column 4, then for -2, and ends
                // in column 3.
                if (target < 0 || target > 3) target = column < 2 ? 3 : 0;
            }
            next = target;
        }
        const bool fast = gapBeats < kFastBeats - 1e-6;
        if (fast && !dyad && previous[next]) {
            // Step off the previous row, preferring the way the melody moves.
            const int way = top.pitch >= lastPitch ? 1 : -1;
            // A row fills at most two lanes, so one of these candidates is on the board and free.
            for (int candidate : {next + way, next - way, next + 2 * way, next - 2 * way})
                if (candidate >= 0 && candidate <= 3 && !previous[candidate]) {
                    next = candidate;
                    break;
                }
        }

        ChartRow row;
        row.time = onset.start * 1000.0;
        row.end = (top.start + top.length) * 1000.0;
        row.hold = top.beats >= kLongBeats - 1e-6 ? top.length * 1000.0 : 0.0;
        if (dyad) {
            // Both hands, two columns apart; after a fast note neither lands where the hand was.
            int lower = next >= 2 ? next - 2 : next;
            int upper = lower + 2;
            if (fast && (previous[lower] || previous[upper])) {
                // After a fast row on columns 0 and 2, pair B is free and the two notes go to 1
                // and 3.
                const bool pairA = !previous[0] && !previous[2];
                const bool pairB = !previous[1] && !previous[3];
                if (pairA || pairB) {
                    lower = pairB && (!pairA || next >= 2) ? 1 : 0;
                    upper = lower + 2;
                } else if (!previous[0] && !previous[3]) {
                    lower = 0;
                    upper = 3;
                }
            }
            row.lanes[lower] = 1;
            row.lanes[upper] = 1;
            // The next move is counted from the right-hand column of the two.
            next = upper;
        } else {
            row.lanes[next] = 1;
        }
        chart.rows.push_back(row);
        previous = row.lanes;
        column = next;
        lastPitch = top.pitch;
        lastStart = onset.start;
        lastBeatSeconds = beatSeconds;
    }
    return chart;
}

std::string chartCsv(const Chart& chart)
{
    std::string out = "Time,SubTime,Hold,Lane1,Lane2,Lane3,Lane4\n";
    for (const ChartRow& r : chart.rows) {
        out += number(r.time) + "," + number(r.end) + "," + number(r.hold);
        for (int lane : r.lanes) out += "," + std::to_string(lane);
        out += "\n";
    }
    return out;
}

std::string encodeChartText(const std::string& text)
{
    const char* alphabet = melodrift::kChartBase64Alphabet;
    std::string out;
    size_t i = 0;
    // Plain char may be signed; without the cast a byte above 127 would be sign-extended and spill
    // into its neighbours' bits.
    auto byte = [&](size_t k) { return static_cast<unsigned>(static_cast<unsigned char>(text[k])); };
    for (; i + 3 <= text.size(); i += 3) {
        unsigned v = byte(i) << 16 | byte(i + 1) << 8 | byte(i + 2);
        for (int s = 18; s >= 0; s -= 6) out += alphabet[(v >> s) & 63];
    }
    // One byte left over gives two characters and "==", two bytes give three and "=". Empty text
    // gives an empty string.
    if (i < text.size()) {
        unsigned v = byte(i) << 16 | (i + 1 < text.size() ? byte(i + 1) << 8 : 0);
        out += alphabet[(v >> 18) & 63];
        out += alphabet[(v >> 12) & 63];
        out += i + 1 < text.size() ? alphabet[(v >> 6) & 63] : '=';
        out += '=';
    }
    return out;
}

} // namespace songgen
