// The timeline of a layout file, run as an action on a node: tracks of key frames (60 per
// second) per node name and property, played as named clips once or looping, with a callback
// at the last frame of every pass.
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

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    // A timeline stays on its node until stopped; a clip that ended just holds its last frame.
    bool isDone() const override { return false; }
    ActionTimeline* clone() const override { return create(m_tracks, m_clips); }

private:
    ActionTimeline(std::vector<TimelineTrack> tracks, Clips clips) : m_tracks(std::move(tracks)), m_clips(std::move(clips)) {}
    void resolveNodes();
    void apply(float frame);

    std::vector<TimelineTrack> m_tracks;
    Clips m_clips;
    std::vector<WeakRef<Node>> m_nodes; // per track
    std::function<void()> m_lastFrameCallback;
    int m_start = 0;
    int m_end = 0;
    bool m_loop = false;
    bool m_playing = false;
    double m_time = 0.0;
    float m_frame = 0.f;
};

} // namespace engine
