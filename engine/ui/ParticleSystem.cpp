// Particles are a flat array updated every frame; dead ones are swapped out, and drawing writes
// one quad per particle into buffers that are reused.
#include "engine/ui/ParticleSystem.h"

#include "engine/base/RefPtr.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {

// Simulates short-lived particles on the CPU and draws them all in a single call. update turns
// elapsed time into births through emit, then ages and moves every particle, and draw rebuilds the
// quads from the result. emit settles the random choices once and stores rates of change, so later
// frames only add rate times dt. Particles hold node-space positions, which draw takes to world
// space.
constexpr float Radians = std::numbers::pi_v<float> / 180.f;

Color4F clampColor(const Color4F& c)
{
    return {std::clamp(c.r, 0.f, 1.f), std::clamp(c.g, 0.f, 1.f), std::clamp(c.b, 0.f, 1.f), std::clamp(c.a, 0.f, 1.f)};
}

} // namespace

ParticleSystem::ParticleSystem(const ParticleConfig& config, Texture2D* texture) : m_config(config), m_texture(texture) {}

ParticleSystem* ParticleSystem::create(const ParticleConfig& config, Texture2D* texture)
{
    return createAndInit(new ParticleSystem(config, texture));
}

bool ParticleSystem::init()
{
    setAnchorPoint({0.f, 0.f});
    return true;
}

void ParticleSystem::onEnter()
{
    Node::onEnter();
    // Here rather than at creation: a system cleaned up and added again still runs.
    scheduleUpdate();
}

void ParticleSystem::resetSystem()
{
    // The random generator is not reseeded here, so with random variation in the config a
    // restarted system goes on with the sequence and does not replay its first run.
    m_particles.clear();
    m_active = true;
    m_elapsed = 0.f;
    m_emitDebt = 0.f;
}

void ParticleSystem::stopSystem() { m_active = false; }

float ParticleSystem::random(float var)
{
    // Without variance no number is drawn, so the sequence advances only for settings that vary.
    // var must not be negative, because the distribution needs its low bound first.
    if (var == 0.f) return 0.f;
    return std::uniform_real_distribution<float>(-var, var)(m_random);
}

void ParticleSystem::emit()
{
    const ParticleConfig& c = m_config;
    Particle p;
    // The floor keeps life above zero, since the colour, size and spin rates below divide by it.
    p.life = std::max(0.01f, c.life + random(c.lifeVar));
    p.position = {random(c.positionVar.x), random(c.positionVar.y)};
    const float angle = (c.angle + random(c.angleVar)) * Radians;
    const float speed = c.speed + random(c.speedVar);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    const Color4F start = clampColor({c.startColor.r + random(c.startColorVar.r), c.startColor.g + random(c.startColorVar.g),
                                      c.startColor.b + random(c.startColorVar.b), c.startColor.a + random(c.startColorVar.a)});
    const Color4F end = clampColor({c.endColor.r + random(c.endColorVar.r), c.endColor.g + random(c.endColorVar.g),
                                    c.endColor.b + random(c.endColorVar.b), c.endColor.a + random(c.endColorVar.a)});
    p.color = start;
    p.colorDelta = {(end.r - start.r) / p.life, (end.g - start.g) / p.life, (end.b - start.b) / p.life,
                    (end.a - start.a) / p.life};
    p.size = std::max(0.f, c.startSize + random(c.startSizeVar));
    // A negative endSize means the particle's own start size, variance included, which makes
    // sizeDelta zero.
    const float endSize = c.endSize < 0.f ? p.size : std::max(0.f, c.endSize + random(c.endSizeVar));
    p.sizeDelta = (endSize - p.size) / p.life;
    p.spin = c.startSpin + random(c.startSpinVar);
    // Change per second over the whole life: from 0 to 90 degrees in 2 seconds is 45.
    p.spinDelta = (c.endSpin + random(c.endSpinVar) - p.spin) / p.life;
    m_particles.push_back(p);
}

void ParticleSystem::update(float dt)
{
    const ParticleConfig& c = m_config;
    if (m_active) {
        const float rate = c.emissionRate > 0.f ? c.emissionRate : static_cast<float>(c.maxParticles) / std::max(0.01f, c.life);
        // Births are owed in fractions, so the rate holds at any frame length. At 100 per second a
        // frame of 0.016 s adds 1.6: one particle is born and 0.6 carries over.
        m_emitDebt += dt * rate;
        while (m_emitDebt >= 1.f) {
            m_emitDebt -= 1.f;
            // The debt is paid even when the system is full, so births missed at the limit don't
            // arrive in a burst once room appears.
            if (static_cast<int>(m_particles.size()) < c.maxParticles) emit();
        }
        m_elapsed += dt;
        // Checked after emission, so a duration of 0 still emits for one update before stopping.
        if (c.duration >= 0.f && m_elapsed >= c.duration) stopSystem();
    }
    for (size_t i = 0; i < m_particles.size();) {
        Particle& p = m_particles[i];
        p.life -= dt;
        if (p.life <= 0.f) {
            // Filling the gap with the last particle avoids shifting the array, at the cost of
            // order. i stays put because the particle moved in has not been updated yet, and p
            // must not be used after the pop.
            p = m_particles.back();
            m_particles.pop_back();
            continue;
        }
        // Velocity changes first, so the move below already includes this frame's gravity.
        p.velocity += c.gravity * dt;
        p.position += p.velocity * dt;
        p.color = clampColor({p.color.r + p.colorDelta.r * dt, p.color.g + p.colorDelta.g * dt, p.color.b + p.colorDelta.b * dt,
                              p.color.a + p.colorDelta.a * dt});
        p.size = std::max(0.f, p.size + p.sizeDelta * dt);
        p.spin += p.spinDelta * dt;
        ++i;
    }
    // Removal may release the node, so it stays the last statement and no member is touched after
    // it.
    if (!m_active && m_particles.empty() && m_autoRemove) removeFromParent();
}

void ParticleSystem::draw(const AffineTransform& nodeToWorld)
{
    if (m_particles.empty() || m_displayedOpacity == 0) return;
    m_vertices.clear();
    m_indices.clear();
    const float opacity = m_displayedOpacity / 255.f;
    for (const Particle& p : m_particles) {
        // Indices are 16-bit. The loop stops after 16383 particles, or 65532 vertices, as four
        // more would pass the limit; the rest are not drawn.
        if (m_vertices.size() + 4 > 65535) break;
        // The particle's channels are clamped to 0..1, so each product stays within a byte.
        const Color4B color(
            static_cast<uint8_t>(p.color.r * m_displayedColor.r), static_cast<uint8_t>(p.color.g * m_displayedColor.g),
            static_cast<uint8_t>(p.color.b * m_displayedColor.b), static_cast<uint8_t>(p.color.a * opacity * 255.f));
        const float h = p.size / 2.f;
        // The sign is flipped so that positive spin turns clockwise with y up.
        const float cs = std::cos(-p.spin * Radians), sn = std::sin(-p.spin * Radians);
        auto corner = [&](float x, float y) {
            return nodeToWorld.apply({p.position.x + x * cs - y * sn, p.position.y + x * sn + y * cs});
        };
        const auto base = static_cast<uint16_t>(m_vertices.size());
        // Top left, top right, bottom left, bottom right: the index pattern below relies on this
        // order, and texture v runs downwards from the top.
        m_vertices.push_back({corner(-h, h), color, {0.f, 0.f}});
        m_vertices.push_back({corner(h, h), color, {1.f, 0.f}});
        m_vertices.push_back({corner(-h, -h), color, {0.f, 1.f}});
        m_vertices.push_back({corner(h, -h), color, {1.f, 1.f}});
        for (uint16_t k : {0, 1, 2, 2, 1, 3}) m_indices.push_back(static_cast<uint16_t>(base + k));
    }
    Renderer::getInstance().drawTriangles(m_texture.get(), m_vertices.data(), m_vertices.size(), m_indices.data(),
                                          m_indices.size(), m_config.additive ? BlendMode::Additive : BlendMode::Normal);
}

} // namespace engine
