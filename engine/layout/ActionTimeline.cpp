// Timeline playback: the frame follows the clock (dt x 60), values are interpolated between
// the two keys around the frame, eased by the earlier key.
#include "engine/layout/ActionTimeline.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/NodeSearch.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/ImageView.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Plays key-framed tracks on the nodes found by name from a target. A play call sets the frame
// range and resets the time; step then advances the time, turns it into a frame and hands it to
// apply, which samples each track and writes to its node. Names must be resolved before that,
// since apply and settle walk m_tracks and m_nodes in parallel. For calm play, settle works out an
// earlier end and an opacity plan per track.
constexpr double Epsilon = 1e-6;

// Clamps after rounding, so an ease that overshoots to 260 or -4 lands on 255 or 0 instead of
// wrapping.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

// The key at or before the frame.
size_t keyAt(const std::vector<TimelineKey>& keys, float frame)
{
    // With keys at 0, 10 and 20, frame 15 gives index 1. A frame before the first key gives 0, and
    // so does an empty list, so callers test for empty before they index.
    size_t k = 0;
    while (k + 1 < keys.size() && keys[k + 1].frame <= frame) ++k;
    return k;
}

// One component of a track at a frame, eased by the earlier of the two keys around it.
float sample(const std::vector<TimelineKey>& keys, float frame, size_t c)
{
    const size_t k = keyAt(keys, frame);
    const TimelineKey& from = keys[k];
    // Outside the keyed range the value is held: nothing is extrapolated before the first key or
    // after the last.
    if (k + 1 >= keys.size() || frame <= from.frame) return from.value[c];
    const TimelineKey& to = keys[k + 1];
    // Keys at 10 and 20 with frame 15 give t = 0.5. The divisor is above zero: keyAt has already
    // passed every key at or before the frame, so the next one lies strictly later than from.
    float t = std::clamp((frame - static_cast<float>(from.frame)) / static_cast<float>(to.frame - from.frame), 0.f, 1.f);
    if (from.ease) t = from.ease(t);
    return from.value[c] + (to.value[c] - from.value[c]) * t;
}

bool isMovement(TimelineProperty property)
{
    return property == TimelineProperty::Position || property == TimelineProperty::Scale ||
           property == TimelineProperty::Rotation;
}

void setFrame(Node* node, const std::string& frameName)
{
    if (auto* sprite = dynamic_cast<Sprite*>(node)) {
        sprite->setSpriteFrame(frameName);
    } else if (auto* image = dynamic_cast<ImageView*>(node)) {
        image->loadTexture(frameName, TextureResType::Plist);
    }
}

} // namespace

ActionTimeline* ActionTimeline::create(std::vector<TimelineTrack> tracks, Clips clips)
{
    return make(new ActionTimeline(std::move(tracks), std::move(clips)));
}

bool ActionTimeline::play(const std::string& clip, bool loop)
{
    const auto it = m_clips.find(clip);
    if (it == m_clips.end()) {
        logWarning("Timeline has no clip '%s'", clip.c_str());
        return false;
    }
    gotoFrameAndPlay(it->second.first, it->second.second, loop);
    return true;
}

void ActionTimeline::gotoFrameAndPlay(int startFrame, int endFrame, bool loop)
{
    m_start = startFrame;
    // A range given backwards collapses onto its start: 20 to 10 becomes 20 to 20, a clip of
    // length zero.
    m_end = m_authoredEnd = std::max(startFrame, endFrame);
    m_loop = loop;
    m_time = 0.0;
    m_playing = true;
    m_held = false;
    // Decided once per play call; a later change in the answer of m_calm does not alter a clip
    // that is under way.
    m_settled = !loop && m_calm && m_calm();
    m_frame = static_cast<float>(startFrame);
    // Without a target the frame is only remembered, and startWithTarget settles and applies it.
    if (m_target) {
        if (m_settled) settle();
        apply(m_frame);
    }
}

void ActionTimeline::gotoFrameAndPause(int frame)
{
    m_playing = false;
    // Unsettled, so that the paused frame shows the authored movement and opacity.
    m_settled = false;
    m_frame = static_cast<float>(frame);
    if (m_target) apply(m_frame);
}

void ActionTimeline::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    resolveNodes();
    // Needs the nodes just resolved, as settle skips tracks without one, and must come before
    // apply, which reads the fades it fills.
    if (m_settled) settle();
    if (m_playing) apply(m_frame);
}

void ActionTimeline::resolveNodes()
{
    m_nodes.clear();
    // Adds an entry for each track whether or not its node is found, so that one index means the
    // same track in both lists.
    for (const auto& track : m_tracks) m_nodes.emplace_back(seekNodeByName(m_target, track.node));
}

// Moves the end to the last key inside the clip that is not movement. A clip from 0 to 60 with
// position keys up to 60 but opacity keys only up to 30 ends at 30; one with nothing but movement
// ends on its start frame.
void ActionTimeline::settle()
{
    m_fades.assign(m_tracks.size(), SettledFade{});
    const auto inClip = [this](int frame) { return frame > m_start && frame <= m_authoredEnd; };
    int end = m_start;
    for (size_t i = 0; i < m_tracks.size() && i < m_nodes.size(); ++i) {
        const auto& keys = m_tracks[i].keys;
        if (!m_nodes[i].get() || keys.empty() || isMovement(m_tracks[i].property)) continue;
        for (const TimelineKey& key : keys)
            if (inClip(key.frame)) end = std::max(end, key.frame);
        if (m_tracks[i].property != TimelineProperty::Opacity) continue;
        // The brightest of the clip's keys, and the last frame it is reached at.
        SettledFade& fade = m_fades[i];
        fade.brightest = sample(keys, static_cast<float>(m_start), 0);
        fade.from = static_cast<float>(m_start);
        for (const TimelineKey& key : keys) {
            // Equal values pass, so the latest of several equally bright keys wins: 255 at 10 and
            // again at 40 gives from = 40.
            if (!inClip(key.frame) || key.value[0] < fade.brightest) continue;
            fade.brightest = key.value[0];
            fade.from = static_cast<float>(key.frame);
        }
        fade.last = sample(keys, static_cast<float>(m_authoredEnd), 0);
    }
    m_end = end;
}

// For a linear fade with its peak of 200 at frame 20 and 0 at frame 40, frame 10 gives 200 and
// frame 30 gives 100.
float ActionTimeline::settledOpacity(size_t track, float frame) const
{
    const SettledFade& fade = m_fades[track];
    if (frame <= fade.from) return fade.brightest;
    const auto& keys = m_tracks[track].keys;
    const float now = sample(keys, frame, 0);
    // The authored fade after the brightest moment, never brighter than it.
    return std::min(now, fade.brightest);
}

void ActionTimeline::step(float dt)
{
    if (!m_playing || !m_target) return;
    if (m_loop && m_calm && m_calm()) {
        // Applied once on entering the hold. The time is left alone, so the loop goes on from
        // where it stood when calm ends.
        if (!m_held) apply(static_cast<float>(m_start));
        m_held = true;
        return;
    }
    m_held = false;
    m_time += dt;
    const double length = (m_end - m_start) / FramesPerSecond;
    // One pass per iteration; a long frame may finish several passes of a short loop.
    for (int passes = 0; passes < 1000; ++passes) {
        // Summed steps may stop a hair short of the end through rounding; within Epsilon the end
        // counts as reached.
        if (m_time + Epsilon < length) {
            m_frame = static_cast<float>(m_start + m_time * FramesPerSecond);
            apply(m_frame);
            return;
        }
        m_frame = static_cast<float>(m_end);
        apply(m_frame);
        // Cleared before the callback, so that a clip started from inside the callback keeps
        // playing.
        if (!m_loop) m_playing = false;
        // A copy, since the callback may replace m_lastFrameCallback while it runs.
        const auto callback = m_lastFrameCallback;
        if (callback) callback();
        if (!m_loop || !m_playing || !m_target) return;
        // Subtracting a length of zero would never use up the time, so such a loop makes one pass
        // per step.
        if (length <= 0.0) {
            m_time = 0.0;
            return;
        }
        m_time -= length;
    }
}

void ActionTimeline::apply(float frame)
{
    for (size_t i = 0; i < m_tracks.size() && i < m_nodes.size(); ++i) {
        Node* node = m_nodes[i].get();
        const auto& keys = m_tracks[i].keys;
        if (!node || keys.empty()) continue;
        const TimelineProperty property = m_tracks[i].property;
        // A settled clip's movement stands where the clip leaves it.
        const float at = m_settled && isMovement(property) ? static_cast<float>(m_authoredEnd) : frame;
        const TimelineKey& from = keys[keyAt(keys, at)];
        auto value = [&](size_t c) { return sample(keys, at, c); };
        switch (property) {
        case TimelineProperty::Position: node->setPosition(value(0), value(1)); break;
        case TimelineProperty::Scale: node->setScale(value(0), value(1)); break;
        case TimelineProperty::Rotation: node->setRotation(value(0)); break;
        case TimelineProperty::Opacity: node->setOpacity(toByte(m_settled ? settledOpacity(i, frame) : value(0))); break;
        case TimelineProperty::Color: node->setColor({toByte(value(0)), toByte(value(1)), toByte(value(2))}); break;
        // Steps, not blends.
        case TimelineProperty::Visible: node->setVisible(from.value[0] != 0.f); break;
        case TimelineProperty::Frame: setFrame(node, from.frameName); break;
        }
    }
}

} // namespace engine
