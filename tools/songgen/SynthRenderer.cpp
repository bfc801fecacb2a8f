// Events are applied between calls of fluid_synth_write_float, cut at event frames; FluidSynth
// starts them with its next 64-frame block, within 1.5 ms of their time.
#include "tools/songgen/SynthRenderer.h"

#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace songgen {
namespace {

// Turns notes into separate start and release events on a frame timeline, then alternates between
// applying the events that are due and letting FluidSynth write audio up to the next one. The
// synth has to be set up first: settings, then sound font, then the program of each channel. The
// event list must be sorted by frame, since the loop walks it once and never looks back.
struct Event {
    long frame;
    bool on;
    int channel;
    int pitch;
    int velocity;
};

} // namespace

std::vector<float> SynthRenderer::render(const std::vector<Note>& notes, const std::array<int, 16>& programs, double tailSeconds,
                                         const std::string& soundFont, std::string& error)
{
    // FluidSynth's own chatter would drown the build log; errors are reported here instead.
    fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
    fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
    fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
    // Declared before the synth so that it is destroyed after it: the synth is built on these
    // settings and must not outlive them.
    std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> settings(new_fluid_settings(), delete_fluid_settings);
    fluid_settings_setnum(settings.get(), "synth.sample-rate", kSampleRate);
    fluid_settings_setint(settings.get(), "synth.chorus.active", 0);
    fluid_settings_setint(settings.get(), "synth.reverb.active", 1);
    fluid_settings_setint(settings.get(), "synth.polyphony", 256);
    std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> synth(new_fluid_synth(settings.get()), delete_fluid_synth);
    if (!synth || fluid_synth_sfload(synth.get(), soundFont.c_str(), 1) == FLUID_FAILED) {
        error = "cannot load the sound font " + soundFont;
        return {};
    }
    fluid_synth_set_gain(synth.get(), 0.5f);
    fluid_synth_set_reverb_group_roomsize(synth.get(), -1, 0.45);
    fluid_synth_set_reverb_group_level(synth.get(), -1, 0.35);
    // Channel 9, counted from 0, is the General MIDI drum channel, so programs[9] is ignored.
    for (int ch = 0; ch < 16; ++ch)
        if (ch != 9) fluid_synth_program_change(synth.get(), ch, programs[ch]);

    std::vector<Event> events;
    double end = 0;
    for (const Note& n : notes) {
        const long on = std::lround(n.start * kSampleRate);
        // A release lies at least one frame after its start. A note of zero length at 1 s starts
        // at frame 44100 and ends at 44101; on the same frame, the sort below would put its
        // release first and the note would keep sounding.
        const long off = std::max(on + 1, std::lround((n.start + n.length) * kSampleRate));
        // Velocity is raised to at least 1 because MIDI treats a note-on with velocity 0 as a
        // release.
        events.push_back({on, true, n.channel, n.pitch, std::clamp(n.velocity, 1, 127)});
        events.push_back({off, false, n.channel, n.pitch, 0});
        end = std::max(end, n.start + n.length);
    }
    // Releases first, so a note struck again at the same frame is not cut off.
    std::stable_sort(events.begin(), events.end(),
                     [](const Event& a, const Event& b) { return a.frame < b.frame || (a.frame == b.frame && !a.on && b.on); });

    const long total = std::lround((end + tailSeconds) * kSampleRate);
    std::vector<float> out(static_cast<size_t>(total) * 2, 0.0f);
    long frame = 0;
    size_t next = 0;
    while (frame < total) {
        while (next < events.size() && events[next].frame <= frame) {
            const Event& e = events[next++];
            if (e.on) fluid_synth_noteon(synth.get(), e.channel, e.pitch, e.velocity);
            else fluid_synth_noteoff(synth.get(), e.channel, e.pitch);
        }
        // Events due by now are already applied, so the next one lies ahead and each pass advances
        // by at least one frame. With the next event at frame 10000, the calls end at 4096, 8192
        // and 10000.
        long until = next < events.size() ? std::min(events[next].frame, total) : total;
        until = std::min(until, frame + 4096);
        const int count = static_cast<int>(until - frame);
        float* base = out.data() + frame * 2;
        // Both channels write into the same buffer with a stride of 2, left from offset 0 and
        // right from offset 1, which interleaves them.
        fluid_synth_write_float(synth.get(), count, base, 0, 2, base, 1, 2);
        frame = until;
    }
    return out;
}

} // namespace songgen
