#pragma once
// ParticleSystem: emits sprite particles from a disc in the entity's x-y plane into a cone
// around its forward (+z) axis, as designers know emitters: an emitter rotated by (-90, 0, 0)
// sprays upwards. Rate per second and timed bursts, on game time. Particles fall with world
// gravity, grow to `endSize` and shade to `endColor` (both multiply the start values) over
// their life, and always face the camera. Local simulation keeps them in the entity's space;
// world simulation leaves them where they were emitted.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace sr {

class ParticleSystem : public Renderer {
public:
    enum class SimulationSpace : int32_t { Local = 0, World = 1 };
    struct Burst {
        float time = 0;
        int32_t count = 10;
        void Reflect(Fields& f);
    };

    ParticleSystem();

    // --- designer settings ---
    float duration = 5;
    bool loop = true;
    bool playOnAwake = true;
    float startDelay = 0;
    float startLifetime = 1, startLifetimeMax = 0;  // max > value: random in between
    float startSpeed = 2, startSpeedMax = 0;
    float startSize = 0.3f, startSizeMax = 0;
    float startRotationMax = 0;                      // degrees, random in [0, max]
    Color startColor = Color::White();
    Color endColor = Color::White();                 // multiplies startColor at the end of life
    float endSize = 1;                               // multiplies the start size at the end of life
    float gravityModifier = 0;                       // times 9.81 units/s^2 downwards
    float emissionRate = 10;                         // particles per second
    bool emissionEnabled = true;
    std::vector<Burst> bursts;
    float shapeRadius = 0;
    float shapeAngle = 25;                           // cone half-angle, degrees; 180 = every way
    int32_t maxParticles = 1000;
    SimulationSpace simulationSpace = SimulationSpace::Local;
    std::string spriteName;                          // "atlas/sprite"; empty: soft round dots

    // --- control ---
    void Play();
    void Stop(bool clear = false);   // stops emitting; live particles finish unless cleared
    void Pause();
    void Clear();
    void Emit(int count);
    // Advances by `dt` seconds of simulation (Update does this with the game's delta).
    void Simulate(float dt);
    bool isPlaying() const { return m_playing; }
    bool isPaused() const { return m_paused; }
    bool isEmitting() const { return m_playing && emissionEnabled; }
    float time() const { return m_time; }
    int particleCount() const { return int(m_particles.size()); }

    struct Particle {
        Vec3 position, velocity;
        float age, lifetime, size, rotation;
        Color color;
    };
    const std::vector<Particle>& particles() const { return m_particles; }

    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;
    void Reflect(Fields& f) override;
    void Awake() override;
    void Update() override;

private:
    float RandomRange(float a, float b);
    void Spawn(int count);

    std::vector<Particle> m_particles;
    std::shared_ptr<const Sprite> m_sprite;
    bool m_playing = false, m_paused = false;
    float m_time = 0, m_emitCarry = 0, m_delayLeft = 0;
    size_t m_nextBurst = 0;
    uint64_t m_rng;
};

}  // namespace sr
