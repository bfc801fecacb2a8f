// The replay text: a header of named lines, the outcome, then one event a line and "end", so a
// file cut short is told from a whole one.
#include "game/storage/Replay.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <sstream>

namespace melodrift {

namespace {

// Turns a recorded run into text and back, and fingerprints the chart it was played on. The writer
// and the reader share one fixed line order, so a change to a line on one side needs the same
// change on the other, and a new version number if old files are to stay readable. The reader
// stops at the first line that does not fit and hands back no partial replay.
constexpr const char* kMagic = "melodrift-replay";

// The running hash is passed in and updated, so successive calls act as one long byte stream and
// their order changes the result.
void mix(std::uint64_t& hash, const void* data, size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash ^= bytes[i];
        hash *= 1099511628211ull;
    }
}

// The pause marker came with version 2.
bool knownKind(char c, int version)
{
    // strchr also matches the terminating zero of its string, so a zero character would otherwise
    // pass as a known kind.
    if (c == '\0') return false;
    return std::strchr(version >= 2 ? "BVECDUMRP" : "BVECDUMR", c) != nullptr;
}

} // namespace

std::uint64_t chartHashOf(const SongData& song)
{
    std::uint64_t hash = 14695981039346656037ull;
    for (const SongTileData& row : song.TileList) {
        // The raw bytes of the float are hashed, so even the smallest change in a value counts.
        mix(hash, &row.Time, sizeof row.Time);
        mix(hash, &row.Height, sizeof row.Height);
        // A fixed 0 or 1 byte keeps the hash independent of how a bool is laid out in memory.
        const unsigned char isLong = row.IsLong ? 1 : 0;
        mix(hash, &isLong, 1);
        for (const int lane : row.Lanes) mix(hash, &lane, sizeof lane);
    }
    return hash;
}

std::string describeOutcome(const ReplayOutcome& o)
{
    // Six ints of at most 11 characters plus about 40 of labels come to roughly 106, well within
    // the buffer.
    char line[160];
    std::snprintf(line, sizeof line, "score %d stars %d best %d good %d other %d misses %d", o.score, o.stars, o.best, o.good,
                  o.other, o.misses);
    return line;
}

std::string writeReplay(const Replay& r)
{
    std::string text;
    text.reserve(256 + r.events.size() * 32);
    char line[200];
    // Decimals are cut to the printed precision: a speed of 812.34567 reads back as 812.346.
    std::snprintf(line, sizeof line, "%s %d\nsong %d %d\nchart %016" PRIx64 "\nspeed %.3f\noffsets %d %d\ndesign %.1f %.1f\n",
                  kMagic, Replay::kVersion, r.songId, r.songIdx, r.chartHash, static_cast<double>(r.speed), r.audioOffsetMs,
                  r.visualOffsetMs, static_cast<double>(r.designWidth), static_cast<double>(r.designHeight));
    text += line;
    text += "outcome " + describeOutcome(r.outcome) + "\n";
    std::snprintf(line, sizeof line, "events %zu\n", r.events.size());
    text += line;
    for (const ReplayEvent& e : r.events) {
        // A touch at 1.5 s becomes, for example, "B 1500000 0 320.00 96.50".
        std::snprintf(line, sizeof line, "%c %" PRId64 " %d %.2f %.2f\n", static_cast<char>(e.kind), e.timeUs, e.id,
                      static_cast<double>(e.x), static_cast<double>(e.y));
        text += line;
    }
    text += "end\n";
    return text;
}

std::optional<Replay> readReplay(const std::string& text, std::string& error)
{
    std::istringstream in(text);
    std::string line;
    int lineNo = 0;
    // Counts the line before reading it, so lineNo is the 1-based number of the line that bad
    // reports.
    auto next = [&](const char* what) {
        ++lineNo;
        if (std::getline(in, line)) return true;
        error = std::string("cut short before ") + what;
        return false;
    };
    auto bad = [&](const char* what) {
        error = "line " + std::to_string(lineNo) + ": " + what;
        return std::nullopt;
    };
    Replay r;
    int version = 0;
    char magic[32] = {};
    if (!next("the header")) return std::nullopt;
    // The width of 31 leaves room for the terminating zero in magic.
    if (std::sscanf(line.c_str(), "%31s %d", magic, &version) != 2 || std::strcmp(magic, kMagic) != 0) return bad("not a replay");
    if (version < Replay::kOldestVersion || version > Replay::kVersion) return bad("a replay of another version");
    if (!next("the song") || std::sscanf(line.c_str(), "song %d %d", &r.songId, &r.songIdx) != 2) return bad("no song");
    if (!next("the chart") || std::sscanf(line.c_str(), "chart %" SCNx64, &r.chartHash) != 1) return bad("no chart hash");
    // Written as a negated comparison so that "nan", which %f accepts, is refused along with zero
    // and negative speeds.
    if (!next("the speed") || std::sscanf(line.c_str(), "speed %f", &r.speed) != 1 || !(r.speed > 0.f)) return bad("no speed");
    if (!next("the offsets") || std::sscanf(line.c_str(), "offsets %d %d", &r.audioOffsetMs, &r.visualOffsetMs) != 2)
        return bad("no offsets");
    if (!next("the design size") || std::sscanf(line.c_str(), "design %f %f", &r.designWidth, &r.designHeight) != 2 ||
        !(r.designWidth > 0.f) || !(r.designHeight > 0.f))
        return bad("no design size");
    ReplayOutcome& o = r.outcome;
    if (!next("the outcome") || std::sscanf(line.c_str(), "outcome score %d stars %d best %d good %d other %d misses %d",
                                            &o.score, &o.stars, &o.best, &o.good, &o.other, &o.misses) != 6)
        return bad("no outcome");
    size_t count = 0;
    if (!next("the events") || std::sscanf(line.c_str(), "events %zu", &count) != 1) return bad("no event count");
    // The count comes from the file: grow as lines really arrive.
    r.events.reserve(std::min<size_t>(count, 1u << 16));
    for (size_t i = 0; i < count; ++i) {
        if (!next("its last event")) return std::nullopt;
        ReplayEvent e;
        char kind = 0;
        char rest = 0;
        // The last %c should find nothing: exactly 5 conversions means a complete event, while
        // trailing text makes it 6 and fails. The blank before it lets trailing white space pass.
        if (std::sscanf(line.c_str(), "%c %" SCNd64 " %d %f %f %c", &kind, &e.timeUs, &e.id, &e.x, &e.y, &rest) != 5 ||
            !knownKind(kind, version))
            return bad("not an event");
        // The cast is valid because knownKind accepted the letter, and its letters are the enum's
        // own values.
        e.kind = static_cast<ReplayEvent::Kind>(kind);
        r.events.push_back(e);
    }
    // Also catches a count that is too low: with "events 3" and four event lines, the fourth is
    // read here and is not "end".
    if (!next("its end") || line != "end") return bad("no end after the events");
    return r;
}

} // namespace melodrift
