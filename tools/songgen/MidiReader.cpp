// Standard MIDI file parsing: chunks, running status, tempo map, note pairing.
#include "tools/songgen/MidiReader.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>

namespace songgen {
namespace {

// Times are in ticks, with off later than on, since parseTrack drops notes of no length. Tracks
// are numbered from 1.
struct TimedNote {
    int track;
    int channel;
    int pitch;
    int velocity;
    long on;
    long off;
};

struct TempoChange {
    long tick;
    double secondsPerTick;
};

// A read cursor over part of a buffer it does not own, so the buffer must outlive it. Copies move
// independently. Only varLength checks the end itself; before peek, byte, number or skip the
// caller must ask atEnd or has.
class Bytes {
public:
    Bytes(const std::vector<unsigned char>& data, size_t begin, size_t end) : m_data(data), m_pos(begin), m_end(end) {}
    bool atEnd() const { return m_pos >= m_end; }
    bool has(size_t n) const { return m_pos + n <= m_end; }
    unsigned peek() const { return m_data[m_pos]; }
    unsigned byte() { return m_data[m_pos++]; }
    // Big-endian, as MIDI files store numbers: the bytes 07 a1 20 give 500000.
    unsigned long number(int count)
    {
        unsigned long v = 0;
        for (int i = 0; i < count; ++i) v = (v << 8) | byte();
        return v;
    }
    // Seven bits per byte, most significant first, with the high bit meaning that another byte
    // follows: 81 48 gives 1 * 128 + 72 = 200. False if the data ends early or a fourth byte still
    // asks for more.
    bool varLength(unsigned long& value)
    {
        value = 0;
        for (int i = 0; i < 4; ++i) {
            if (atEnd()) return false;
            unsigned b = byte();
            value = (value << 7) | (b & 0x7f);
            if (!(b & 0x80)) return true;
        }
        return false;
    }
    void skip(size_t n) { m_pos += n; }
    size_t position() const { return m_pos; }

private:
    const std::vector<unsigned char>& m_data;
    size_t m_pos;
    size_t m_end;
};

// Filled by successive parseTrack calls, so notes and tempos of different tracks are not in common
// time order.
struct Parsed {
    std::vector<TimedNote> notes;
    std::vector<std::pair<long, long>> tempos; // tick, microseconds per quarter
    std::map<int, int> programs;               // first program of each channel
    int tracks = 0;
};

// Walks one track's events, turning time deltas into absolute ticks. The cursor is taken by value,
// so the caller finds the next chunk from the chunk length, not from where parsing stopped.
bool parseTrack(Bytes in, int track, Parsed& out, std::string& error)
{
    long tick = 0;
    unsigned status = 0;
    // A list per key, because the same pitch can start again before its first note has ended.
    std::map<std::pair<int, int>, std::vector<std::pair<long, int>>> open; // (channel, pitch) -> starts
    while (!in.atEnd()) {
        unsigned long delta = 0;
        if (!in.varLength(delta)) return (error = "truncated event time"), false;
        tick += static_cast<long>(delta);
        if (in.atEnd()) return (error = "truncated event"), false;
        // With the high bit clear the byte is data for the previous status, so it is only peeked
        // at and left for the reads below.
        if (in.peek() & 0x80) status = in.byte();
        else if (status == 0) return (error = "data byte without a status"), false;
        if (status == 0xff || status == 0xf0 || status == 0xf7) {
            // Only meta events carry a type byte; system exclusive events go straight to their
            // length.
            unsigned type = status == 0xff ? (in.has(1) ? in.byte() : 0) : 0;
            unsigned long length = 0;
            if (!in.varLength(length) || !in.has(length)) return (error = "truncated meta or system event"), false;
            if (status == 0xff && type == 0x51 && length == 3) out.tempos.push_back({tick, static_cast<long>(in.number(3))});
            else in.skip(length);
            if (status == 0xff && type == 0x2f) break;
            status = 0; // meta and system events cancel running status
            continue;
        }
        const unsigned kind = status & 0xf0;
        const int channel = static_cast<int>(status & 0x0f);
        // Program change and channel pressure have one data byte, the other channel messages two.
        const size_t dataBytes = (kind == 0xc0 || kind == 0xd0) ? 1 : 2;
        if (!in.has(dataBytes)) return (error = "truncated channel event"), false;
        const int a = static_cast<int>(in.byte() & 0x7f);
        const int b = dataBytes == 2 ? static_cast<int>(in.byte() & 0x7f) : 0;
        // A note-on with velocity 0 is a note-off, so it falls through to the next branch.
        if (kind == 0x90 && b > 0) {
            open[{channel, a}].push_back({tick, b});
        } else if (kind == 0x80 || kind == 0x90) {
            auto& starts = open[{channel, a}];
            if (!starts.empty()) {
                // The oldest start is closed first: starts at 0 and 240 with ends at 480 and 720
                // give 0-480 and 240-720. An end without a start is ignored.
                auto [on, velocity] = starts.front();
                starts.erase(starts.begin());
                if (tick > on) out.notes.push_back({track, channel, a, velocity, on, tick});
            }
        } else if (kind == 0xc0) {
            // emplace does not overwrite, which is what keeps the first program.
            out.programs.emplace(channel, a);
        }
    }
    return true;
}

} // namespace

// A melodyTrack of 0 picks the track by pitch; otherwise tracks count from 1. The score is not
// touched until all checks have passed, so a failed read leaves it as it was.
bool readMidiData(const std::vector<unsigned char>& data, int melodyTrack, Score& score, std::string& error)
{
    Bytes header(data, 0, data.size());
    // 14 bytes cover the chunk's id and length and the three header fields, so the reads below
    // need no further checks.
    if (!header.has(14) || header.number(4) != 0x4d546864 /* MThd */) return (error = "not a standard MIDI file"), false;
    const unsigned long headerLength = header.number(4);
    const unsigned long format = header.number(2);
    const unsigned long trackCount = header.number(2);
    const unsigned long division = header.number(2);
    if (format > 1) return (error = "only MIDI formats 0 and 1 are read"), false;
    // The high bit marks time code rather than ticks per quarter, and zero would be a divisor
    // below.
    if (division & 0x8000 || division == 0) return (error = "time code divisions are not supported"), false;

    Parsed parsed;
    // Uses the stored length, so a header longer than the usual 6 bytes is stepped over.
    size_t pos = 8 + headerLength;
    for (unsigned long t = 0; t < trackCount && pos + 8 <= data.size(); ++t) {
        Bytes chunk(data, pos, data.size());
        const unsigned long id = chunk.number(4);
        const unsigned long length = chunk.number(4);
        if (pos + 8 + length > data.size()) return (error = "truncated track"), false;
        if (id == 0x4d54726b /* MTrk */) {
            // Only MTrk chunks get a number; other chunks are skipped by their length.
            if (!parseTrack(Bytes(data, pos + 8, pos + 8 + length), parsed.tracks + 1, parsed, error)) return false;
            ++parsed.tracks;
        }
        pos += 8 + length;
    }
    if (parsed.notes.empty()) return (error = "the file holds no notes"), false;

    // Tempo map: seconds at each change, then linear between changes.
    std::stable_sort(parsed.tempos.begin(), parsed.tempos.end());
    // 500000 microseconds per quarter, or 120 beats a minute, is the MIDI default until a tempo is
    // set. The entry at tick 0 also guarantees that the lookup below finds a segment and that
    // front() exists.
    if (parsed.tempos.empty() || parsed.tempos.front().first > 0) parsed.tempos.insert(parsed.tempos.begin(), {0L, 500000L});
    std::vector<std::pair<long, double>> at; // tick, seconds
    double seconds = 0;
    for (size_t i = 0; i < parsed.tempos.size(); ++i) {
        if (i > 0)
            seconds += (parsed.tempos[i].first - parsed.tempos[i - 1].first) * parsed.tempos[i - 1].second / 1e6 / division;
        at.push_back({parsed.tempos[i].first, seconds});
    }
    // Finds the last change at or before the tick and goes on from its time. With 480 ticks per
    // quarter, 500000 at tick 0 and 250000 at tick 960, tick 1440 is 1.0 + 0.25 = 1.25 s.
    auto toSeconds = [&](long tick) {
        size_t i = parsed.tempos.size() - 1;
        while (i > 0 && parsed.tempos[i].first > tick) --i;
        return at[i].second + (tick - parsed.tempos[i].first) * parsed.tempos[i].second / 1e6 / division;
    };

    if (melodyTrack > parsed.tracks) return (error = "the file has only " + std::to_string(parsed.tracks) + " tracks"), false;
    // Chooses the track with the highest average pitch, leaving out percussion, whose pitches name
    // instruments. On a tie the lower track number wins. If there is only percussion, melodyTrack
    // stays 0 and the next check fails.
    if (melodyTrack == 0) {
        std::map<int, std::pair<double, int>> pitchSums;
        for (const TimedNote& n : parsed.notes)
            if (n.channel != 9) {
                pitchSums[n.track].first += n.pitch;
                pitchSums[n.track].second += 1;
            }
        double best = -1;
        for (const auto& [track, sum] : pitchSums)
            if (sum.first / sum.second > best) {
                best = sum.first / sum.second;
                melodyTrack = track;
            }
    }
    if (std::none_of(parsed.notes.begin(), parsed.notes.end(), [&](const TimedNote& n) { return n.track == melodyTrack; }))
        return (error = "the melody track holds no notes"), false;

    score.melody.clear();
    score.backing.clear();
    // Only the first tempo is reported, 60e6 / 500000 = 120; later changes show in the notes'
    // seconds.
    score.tempo = 60e6 / parsed.tempos.front().second;
    for (const auto& [channel, program] : parsed.programs) score.programs[channel] = program;
    for (const TimedNote& n : parsed.notes) {
        Note note;
        note.channel = n.channel;
        note.pitch = n.pitch;
        note.velocity = n.velocity;
        note.start = toSeconds(n.on);
        // Subtracting two converted times counts a tempo change inside the note, while beats come
        // from ticks and ignore tempo: 240 ticks of 480 are 0.5.
        note.length = toSeconds(n.off) - note.start;
        note.beats = static_cast<double>(n.off - n.on) / division;
        (n.track == melodyTrack ? score.melody : score.backing).push_back(note);
    }
    // Notes were stored as they ended, so they need sorting by start. In a chord the highest note
    // comes first.
    auto byStart = [](const Note& a, const Note& b) { return a.start < b.start || (a.start == b.start && a.pitch > b.pitch); };
    std::stable_sort(score.melody.begin(), score.melody.end(), byStart);
    std::stable_sort(score.backing.begin(), score.backing.end(), byStart);
    return true;
}

bool readMidiFile(const std::string& path, int melodyTrack, Score& score, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return (error = path + ": cannot be read"), false;
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!readMidiData(data, melodyTrack, score, error)) {
        error = path + ": " + error;
        return false;
    }
    return true;
}

} // namespace songgen
