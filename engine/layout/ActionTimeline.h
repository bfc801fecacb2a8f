// The timeline of a layout file, run as an action on a node: tracks of key frames (60 per
// second) per node name and property, played as named clips once or looping, with a callback
// at the last frame of every pass. A timeline may be told to play calmly (for players who asked
// for less motion).
#pragma once

#include "engine/actions/Action.h"
#include "engine/base/RefPtr.h"

#include <array>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Node;

enum class TimelineProperty { Position, Scale, Rotation, Opacity, Visible, Frame, Color };

struct TimelineKey {
    int frame = 0;
    // Position x, y; scale x, y; rotation; opacity; visible (0/1); colour r, g, b.
    std::array<float, 3> value{};
    // The sprite-frame name of a Frame key.
    std::string frameName;
    // Eases the way from this key to the next; null is linear.
    float (*ease)(float) = nullptr;
};

struct TimelineTrack {
    std::string node;
    TimelineProperty property = TimelineProperty::Position;
    std::vector<TimelineKey> keys; // sorted by frame
};

class ActionTimeline : public Action {
public:
    static constexpr float FramesPerSecond = 60.f;
    using Clips = std::map<std::string, std::pair<int, int>>;

    static ActionTimeline* create(std::vector<TimelineTrack> tracks, Clips clips);

    // False (and nothing plays) when there is no clip of that name.
    bool play(const std::string& clip, bool loop);
    void gotoFrameAndPlay(int startFrame, int endFrame, bool loop);
    void gotoFrameAndPause(int frame);
    void pause() { m_playing = false; }
    void resume() { m_playing = true; }
    bool isPlaying() const { return m_playing; }
    float getCurrentFrame() const { return m_frame; }
    bool hasClip(const std::string& clip) const { return m_clips.count(clip) != 0; }

    // Called at the last frame of every pass, looping or not.
    void setLastFrameCallFunc(std::function<void()> callback) { m_lastFrameCallback = std::move(callback); }

    // While calm() answers true a looping clip holds its first frame. A clip played once while it
    // does plays settled: positions, scales and rotations stand at their end from the start,
    // opacity stays at its brightest until it fades to its end as authored, and the clip ends
    // once nothing but movement is left in it (its callback comes then).
    void setCalmWhile(bool (*calm)()) { m_calm = calm; }
    bool isSettled() const { return m_settled; }

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // A timeline stays on its node until stopped; a clip that ended just holds its last frame.
    bool isDone() const override { return false; }
    ActionTimeline* clone() const override { return create(m_tracks, m_clips); }

private:
    ActionTimeline(std::vector<TimelineTrack> tracks, Clips clips) : m_tracks(std::move(tracks)), m_clips(std::move(clips)) {}
    // The opacity of a settled clip: its brightest until the last time it is reached, then the
    // authored way down to the end.
    struct SettledFade {
        float brightest = 255.f;
        float from = 0.f;
        float last = 255.f;
    };

    void resolveNodes();
    void settle();
    float settledOpacity(size_t track, float frame) const;
    void apply(float frame);

    std::vector<TimelineTrack> m_tracks;
    Clips m_clips;
    std::vector<WeakRef<Node>> m_nodes; // per track
    std::function<void()> m_lastFrameCallback;
    bool (*m_calm)() = nullptr;
    int m_start = 0;
    int m_end = 0;
    // The clip's own end; a settled clip may end before it.
    int m_authoredEnd = 0;
    bool m_loop = false;
    bool m_playing = false;
    bool m_settled = false;
    bool m_held = false;
    std::vector<SettledFade> m_fades; // per track, while settled
    double m_time = 0.0;
    float m_frame = 0.f;
};

} // namespace engine
