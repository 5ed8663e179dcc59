/*
 * Runs a particle emitter and draws each visible particle as a quad. Update passes game time to
 * Simulate, which first ages, moves and removes the living, then walks through the emission clock
 * in slices and calls Spawn for the rate and the bursts; Emit reaches Spawn directly. Positions
 * and velocities are kept in local or world space according to simulationSpace, and Spawn,
 * Simulate, bounds and Draw must agree on that. Stop ends emission while Simulate goes on ageing
 * what is left.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/render/Atlas.h"
#include "engine/render/RenderContext.h"

SR_ENUM_NAMES(sr::ParticleSystem::SimulationSpace, {0, "Local"}, {1, "World"});

namespace sr {

SR_COMPONENT(ParticleSystem);

namespace {
// A soft round dot, for systems without a sprite.
std::shared_ptr<Texture> DotTexture() {
    static std::shared_ptr<Texture> dot = [] {
        const int n = 32;
        auto t = Texture::Create(n, n);
        t->name = "particle-dot";
        for (int y = 0; y < n; ++y)
            for (int x = 0; x < n; ++x) {
                float dx = (float(x) + 0.5f) / n * 2 - 1, dy = (float(y) + 0.5f) / n * 2 - 1;
                // 1 at the centre and 0 from the rim outwards, so the corners stay clear. The next
                // step smooths the slope: 0.5 stays 0.5, 0.25 becomes 0.156.
                float a = Clamp01(1.f - std::sqrt(dx * dx + dy * dy));
                t->SetPixel32(x, y, {255, 255, 255, uint8_t(std::lround(a * a * (3 - 2 * a) * 255))});
            }
        return t;
    }();
    return dot;
}
uint64_t g_seed = 0x9E3779B97F4A7C15ull;
}  // namespace

// Each system steps the shared seed, so systems made one after another get different sequences.
// The xorshift in RandomRange needs a state other than zero.
ParticleSystem::ParticleSystem() : m_rng(g_seed += 0x9E3779B97F4A7C15ull) {}

void ParticleSystem::Burst::Reflect(Fields& f) {
    f("time", time);
    f("count", count);
}

void ParticleSystem::Reflect(Fields& f) {
    Renderer::Reflect(f);
    f("duration", duration);
    f("loop", loop);
    f("playOnAwake", playOnAwake);
    f("startDelay", startDelay);
    f("startLifetime", startLifetime);
    f("startLifetimeMax", startLifetimeMax);
    f("startSpeed", startSpeed);
    f("startSpeedMax", startSpeedMax);
    f("startSize", startSize);
    f("startSizeMax", startSizeMax);
    f("startRotationMax", startRotationMax);
    f("startColor", startColor);
    f("endColor", endColor);
    f("endSize", endSize);
    f("gravityModifier", gravityModifier);
    f("emissionRate", emissionRate);
    f("emissionEnabled", emissionEnabled);
    f("bursts", bursts);
    f("shapeRadius", shapeRadius);
    f("shapeAngle", shapeAngle);
    f("maxParticles", maxParticles);
    f("simulationSpace", simulationSpace);
    f("sprite", spriteName);
    if (size_t slash = spriteName.find('/'); slash != std::string::npos && !spriteName.starts_with("runtime/"))
        f.shows(std::string_view(spriteName).substr(0, slash));
    f.state("isPlaying", m_playing);
    f.state("time", m_time);
    f.method("Play", &ParticleSystem::Play);
    f.method("Clear", &ParticleSystem::Clear);
}

void ParticleSystem::Awake() {
    Renderer::Awake();
    if (!spriteName.empty()) m_sprite = Atlas::FindSprite(spriteName);
    if (playOnAwake) Play();
}

float ParticleSystem::RandomRange(float a, float b) {
    // An upper limit at or below the lower one means a fixed value, and NaN ends here too.
    if (!(b > a)) return a;
    m_rng ^= m_rng >> 12;
    m_rng ^= m_rng << 25;
    m_rng ^= m_rng >> 27;
    const uint64_t r = m_rng * 0x2545F4914F6CDD1Dull;
    // The top 24 bits give a fraction from 0 up to but not including 1, exact in a float.
    return a + (b - a) * float(double(r >> 40) / double(1ull << 24));
}

void ParticleSystem::Play() {
    // After Pause, Play resumes with the clock, carry and delay as they were; while already
    // playing it does nothing.
    if (m_paused) {
        m_paused = false;
        return;
    }
    if (m_playing) return;
    m_playing = true;
    m_time = 0;
    m_emitCarry = 0;
    m_nextBurst = 0;
    m_delayLeft = startDelay;
}

void ParticleSystem::Stop(bool clear) {
    m_playing = false;
    m_paused = false;
    if (clear) Clear();
}

void ParticleSystem::Pause() {
    // A stopped system cannot be paused, so its last particles go on ageing.
    if (m_playing) m_paused = true;
}

void ParticleSystem::Clear() { m_particles.clear(); }

void ParticleSystem::Emit(int count) { Spawn(count); }

void ParticleSystem::Spawn(int count) {
    const bool world = simulationSpace == SimulationSpace::World;
    const Transform& t = transform();
    for (int i = 0; i < count && int(m_particles.size()) < maxParticles; ++i) {
        Particle p;
        // The square root spreads points evenly by area: a draw of 0.25 gives half the radius,
        // which encloses a quarter of the disc.
        float r = shapeRadius * std::sqrt(RandomRange(0, 1));
        float a = RandomRange(0, 2 * kPi);
        Vec3 pos{std::cos(a) * r, std::sin(a) * r, 0};
        // Uniform over the cone's cap: cos(polar) uniform in [cos(angle), 1].
        float cosMax = std::cos(std::clamp(shapeAngle, 0.f, 180.f) * kDeg2Rad);
        float cosT = RandomRange(cosMax, 1.f), sinT = std::sqrt(std::max(0.f, 1.f - cosT * cosT));
        float phi = RandomRange(0, 2 * kPi);
        Vec3 dir{sinT * std::cos(phi), sinT * std::sin(phi), cosT};
        Vec3 vel = dir * RandomRange(startSpeed, std::max(startSpeed, startSpeedMax));
        if (world) {
            pos = t.TransformPoint(pos);
            vel = t.TransformDirection(vel);
        }
        p.position = pos;
        p.velocity = vel;
        p.age = 0;
        // The floor keeps Draw's division of age by lifetime away from zero.
        p.lifetime = std::max(1e-3f, RandomRange(startLifetime, std::max(startLifetime, startLifetimeMax)));
        p.size = RandomRange(startSize, std::max(startSize, startSizeMax));
        p.rotation = RandomRange(0, startRotationMax);
        p.color = startColor;
        m_particles.push_back(p);
    }
}

void ParticleSystem::Update() {
    if (!m_paused) Simulate(Time::deltaTime());
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0) return;
    // Those alive age first; particles born in this step start at age 0.
    // Gravity pulls down in the world, also on particles kept in the entity's space.
    Vec3 g{0, -gravityModifier * 9.81f * dt, 0};
    // Undoing the entity's rotation here lets the transform in Draw turn gravity back to straight
    // down.
    if (simulationSpace == SimulationSpace::Local && gravityModifier != 0) g = transform().rotation().Inverse() * g;
    for (Particle& p : m_particles) {
        p.age += dt;
        p.velocity += g;
        p.position += p.velocity * dt;
    }
    std::erase_if(m_particles, [](const Particle& p) { return p.age >= p.lifetime; });
    if (m_playing) {
        float step = dt;
        if (m_delayLeft > 0) {
            float used = std::min(m_delayLeft, step);
            m_delayLeft -= used;
            step -= used;
        }
        // A cycle shorter than kMinCycle counts as kMinCycle and one frame runs at most
        // kMaxCycleSlices slices: a zero or tiny duration cannot stall the frame loop.
        constexpr float kMinCycle = 1e-3f;
        constexpr int kMaxCycleSlices = 256;
        // Zero here means a single cycle without end, in which loop plays no part.
        const float cycle = duration > 0 ? std::max(duration, kMinCycle) : 0.f;
        const bool emits = emissionEnabled && std::isfinite(emissionRate) && emissionRate > 0;
        for (int slices = 0; step > 0 && m_playing && slices < kMaxCycleSlices; ++slices) {
            // A slice stops at the cycle's end: with a cycle of 5, a time of 4.75 and a step of
            // 0.5, it is 0.25 and the rest runs in the next cycle.
            float slice = cycle > 0 ? std::clamp(cycle - m_time, 0.f, step) : step;
            m_time += slice;
            step -= slice;
            if (emits) {
                // The fraction waits for the next slice: at 10 per second, slices of 0.04 s carry
                // 0.4, 0.8, then 1.2, which spawns one and keeps 0.2. The cap bounds the int
                // conversion when the rate is huge.
                m_emitCarry = std::min(m_emitCarry + emissionRate * slice, float(maxParticles) + 1);
                int n = int(m_emitCarry);
                m_emitCarry -= float(n);
                Spawn(n);
            }
            // Bursts are listed in time order; each fires once per cycle (skipped while emission is off).
            for (; m_nextBurst < bursts.size() && bursts[m_nextBurst].time <= m_time; ++m_nextBurst)
                if (emissionEnabled) Spawn(bursts[m_nextBurst].count);
            // Tested after the bursts, so one timed exactly at the cycle's end still fires.
            if (cycle > 0 && m_time >= cycle) {
                if (loop) {
                    // The carry and the spent delay are left alone: the rate runs on smoothly and
                    // the delay is not repeated.
                    m_time = 0;
                    m_nextBurst = 0;
                } else {
                    m_playing = false;
                }
            }
        }
    }
}

Bounds ParticleSystem::bounds() const {
    Bounds b;
    const bool world = simulationSpace == SimulationSpace::World;
    const Mat4& m = transform().localToWorldMatrix();
    for (const Particle& p : m_particles) {
        Vec3 c = world ? p.position : m.MultiplyPoint3x4(p.position);
        // A turned square reaches 0.707 of its side from the centre, so 0.75 covers any rotation.
        float h = p.size * std::max(1.f, endSize) * 0.75f;
        b.Encapsulate(c - Vec3{h, h, 0});
        b.Encapsulate(c + Vec3{h, h, 0});
    }
    if (m_playing) {
        Vec3 c = transform().position();
        float h = shapeRadius + startSize;
        b.Encapsulate(c - Vec3{h, h, 0});
        b.Encapsulate(c + Vec3{h, h, 0});
    }
    return b;
}

void ParticleSystem::Draw(RenderContext& ctx) {
    if (m_particles.empty()) return;
    Texture* tex = m_sprite ? m_sprite->texture.get() : DotTexture().get();
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (m_sprite) {
        u0 = m_sprite->u0();
        u1 = m_sprite->u1();
        v0 = m_sprite->v0();
        v1 = m_sprite->v1();
    }
    const Vec2 uv[4] = {{u0, v0}, {u0, v1}, {u1, v1}, {u1, v0}};
    const BlendMode blend = RenderContext::BlendFor(shaderName());
    const bool world = simulationSpace == SimulationSpace::World;
    const Mat4& m = transform().localToWorldMatrix();
    for (const Particle& p : m_particles) {
        float t = p.age / p.lifetime;
        Color c = Color::Lerp(p.color, p.color * endColor, t) * color;
        if (c.a <= 0) continue;
        // Half the side: size 2 and endSize 0.5 at t = 0.5 give 0.75.
        float h = p.size * Lerp(1.f, endSize, t) * 0.5f;
        Vec3 centre = world ? p.position : m.MultiplyPoint3x4(p.position);
        float cs = 1, sn = 0;
        if (p.rotation != 0) {
            cs = std::cos(p.rotation * kDeg2Rad);
            sn = std::sin(p.rotation * kDeg2Rad);
        }
        auto corner = [&](float x, float y) { return centre + Vec3{x * cs - y * sn, x * sn + y * cs, 0}; };
        // Same corner order as uv above; the turn is about the z axis, in world axes for both
        // spaces.
        const Vec3 q[4] = {corner(-h, -h), corner(-h, h), corner(h, h), corner(h, -h)};
        ctx.AddWorldQuad(tex, blend, q, uv, Color32::From(c));
    }
}

}  // namespace sr
