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

constexpr double Epsilon = 1e-6;

uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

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
    m_end = std::max(startFrame, endFrame);
    m_loop = loop;
    m_time = 0.0;
    m_playing = true;
    m_frame = static_cast<float>(startFrame);
    if (m_target) apply(m_frame);
}

void ActionTimeline::gotoFrameAndPause(int frame)
{
    m_playing = false;
    m_frame = static_cast<float>(frame);
    if (m_target) apply(m_frame);
}

void ActionTimeline::startWithTarget(Node* target)
{
    Action::startWithTarget(target);
    resolveNodes();
    if (m_playing) apply(m_frame);
}

void ActionTimeline::resolveNodes()
{
    m_nodes.clear();
    for (const auto& track : m_tracks) m_nodes.emplace_back(seekNodeByName(m_target, track.node));
}

void ActionTimeline::step(float dt)
{
    if (!m_playing || !m_target) return;
    m_time += dt;
    const double length = (m_end - m_start) / FramesPerSecond;
    // One pass per iteration; a long frame may finish several passes of a short loop.
    for (int passes = 0; passes < 1000; ++passes) {
        if (m_time + Epsilon < length) {
            m_frame = static_cast<float>(m_start + m_time * FramesPerSecond);
            apply(m_frame);
            return;
        }
        m_frame = static_cast<float>(m_end);
        apply(m_frame);
        if (!m_loop) m_playing = false;
        const auto callback = m_lastFrameCallback;
        if (callback) callback();
        if (!m_loop || !m_playing || !m_target) return;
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
        // The key at or before the frame, and the one after it.
        size_t k = 0;
        while (k + 1 < keys.size() && keys[k + 1].frame <= frame) ++k;
        const TimelineKey& from = keys[k];
        const TimelineKey* to = (k + 1 < keys.size() && frame > from.frame) ? &keys[k + 1] : nullptr;
        float t = 0.f;
        if (to && to->frame > from.frame) {
            t = (frame - static_cast<float>(from.frame)) / static_cast<float>(to->frame - from.frame);
            t = std::clamp(t, 0.f, 1.f);
            if (from.ease) t = from.ease(t);
        }
        auto value = [&](size_t c) { return to ? from.value[c] + (to->value[c] - from.value[c]) * t : from.value[c]; };
        switch (m_tracks[i].property) {
        case TimelineProperty::Position: node->setPosition(value(0), value(1)); break;
        case TimelineProperty::Scale: node->setScale(value(0), value(1)); break;
        case TimelineProperty::Rotation: node->setRotation(value(0)); break;
        case TimelineProperty::Opacity: node->setOpacity(toByte(value(0))); break;
        case TimelineProperty::Color: node->setColor({toByte(value(0)), toByte(value(1)), toByte(value(2))}); break;
        // Steps, not blends.
        case TimelineProperty::Visible: node->setVisible(from.value[0] != 0.f); break;
        case TimelineProperty::Frame: setFrame(node, from.frameName); break;
        }
    }
}

} // namespace engine
