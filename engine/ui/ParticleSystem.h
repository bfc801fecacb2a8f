// A gravity-mode particle emitter: particles are born at a rate around the node, fly at an
// angle and speed under gravity, and change size, colour and spin over their life. Particles
// live in the node's space. The random source is seeded, so runs repeat.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"

#include <random>
#include <vector>

namespace engine {

struct ParticleConfig {
    int maxParticles = 100;
    float duration = -1.f;    // seconds of emission; -1 forever
    float emissionRate = 0.f; // per second; 0 means maxParticles / life
    float life = 1.f, lifeVar = 0.f;
    float startSize = 16.f, startSizeVar = 0.f;
    float endSize = -1.f, endSizeVar = 0.f; // -1: keep the start size
    Color4F startColor{1.f, 1.f, 1.f, 1.f}, startColorVar{0.f, 0.f, 0.f, 0.f};
    Color4F endColor{1.f, 1.f, 1.f, 0.f}, endColorVar{0.f, 0.f, 0.f, 0.f};
    float angle = 90.f, angleVar = 0.f; // degrees, anticlockwise from +x; 90 is up
    float speed = 100.f, speedVar = 0.f;
    Vec2 gravity;
    Vec2 positionVar;
    float startSpin = 0.f, startSpinVar = 0.f, endSpin = 0.f, endSpinVar = 0.f;
    bool additive = false;
};

class ParticleSystem : public Node {
public:
    // texture null draws square particles of plain colour.
    static ParticleSystem* create(const ParticleConfig& config, Texture2D* texture);

    // Starts (again) from no particles.
    void resetSystem();
    // Stops emitting; the living particles finish their lives.
    void stopSystem();
    bool isActive() const { return m_active; }
    size_t getParticleCount() const { return m_particles.size(); }
    // Removes the node once it has stopped and its last particle died.
    void setAutoRemoveOnFinish(bool remove) { m_autoRemove = remove; }
    const ParticleConfig& getConfig() const { return m_config; }
    void setConfig(const ParticleConfig& config) { m_config = config; }
    void setTexture(Texture2D* texture) { m_texture = texture; }

    void onEnter() override;
    void update(float dt) override;
    void draw(const AffineTransform& nodeToWorld) override;

protected:
    ParticleSystem(const ParticleConfig& config, Texture2D* texture);
    bool init() override;

private:
    struct Particle {
        Vec2 position, velocity;
        Color4F color, colorDelta;
        float size = 0.f, sizeDelta = 0.f;
        float spin = 0.f, spinDelta = 0.f;
        float life = 0.f;
    };
    float random(float var); // uniform in [-var, var]
    void emit();

    ParticleConfig m_config;
    RefPtr<Texture2D> m_texture;
    std::vector<Particle> m_particles;
    std::minstd_rand m_random{12345};
    bool m_active = true;
    bool m_autoRemove = false;
    float m_elapsed = 0.f;
    float m_emitDebt = 0.f;
    std::vector<Vertex> m_vertices;
    std::vector<uint16_t> m_indices;
};

} // namespace engine
