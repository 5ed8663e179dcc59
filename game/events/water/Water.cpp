/*
 * Simulates a strip of water as a row of nodes sprung toward a rest line, and draws it as a mesh
 * with two vertices per node. CreateWater fills parallel arrays of _EdgeCount + 1 entries, unless
 * Awake finds them stored; Start then resets the work buffers and the range. From there
 * FixedUpdate runs the steps in a fixed order: the range decides which nodes move, idle forces
 * feed the wave law, and the mesh copies the resulting heights. Outside those steps, Splash kicks
 * one node's velocity, and the trigger callbacks keep the list of bodies that Buoyancy pushes.
 */
#include "game/events/water/Water.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "game/events/water/FloatingObject.h"
#include "game/events/water/Splashes.h"
#include "game/events/water/WaterDetector.h"

namespace sr {

SR_COMPONENT(Water);

void Water::Reflect(Fields& f) {
    f("_Type", _Type);
    f("_Shape", _Shape);
    Color color = _Color.ToColor();
    f("_Color", color);
    _Color = Color32::From(color);
    f("_Size", _Size);
    f("_EdgeCount", _EdgeCount);
    f("_MaxActiveNodes", _MaxActiveNodes);
    f("_Tension", _Tension);
    f("_Damping", _Damping);
    f("_Spread", _Spread);
    f("_IdleWaveNum", _IdleWaveNum);
    f("_IdleWaveForce", _IdleWaveForce);
    f("_IdleWavesSpeed", _IdleWavesSpeed);
    f("_Splash", _Splash);
    f("_SplashRate", _SplashRate);
    f("_SplashAudio", _SplashAudio);
    f("_IntoWaterAudio", _IntoWaterAudio);
    f("_VelocityScale", _VelocityScale);
    f("_MaxVelocity", _MaxVelocity);
    f("_UsePhysics", _UsePhysics);
    f("_Drag", _Drag);
    f("_AngularDrag", _AngularDrag);
    f("_NodeXs", _NodeXs);
    f("_NodeYs", _NodeYs);
    f("_Velocities", _Velocities);
    f("_Accelerations", _Accelerations);
    f("_Tops", _Tops);
    f("_Bottoms", _Bottoms);
    f("_Vectors", _Vectors);
    f("_ColliderPoints", _ColliderPoints);
    f.state("m_Gravity", m_Gravity);
    f.state("m_NodeCount", m_NodeCount);
    f.state("m_NodeFrom", m_NodeFrom);
    f.state("m_NodeTo", m_NodeTo);
    f.state("m_MinX", m_MinX);
    f.state("m_MaxX", m_MaxX);
    f.state("m_EdgeUnit", m_EdgeUnit);
    f.state("m_IdleWaveCounter", m_IdleWaveCounter);
    f.state("m_LastIdleWaveColumn", m_LastIdleWaveColumn);
}

// --- build ---

bool Water::Valid(bool log) const {
    const char* problem = nullptr;
    // The sizes are tested as !(x > 0) rather than x <= 0 so that NaN fails too. A height of 0
    // passes, but a width of 0 does not, because the node spacing is later a divisor.
    if (_EdgeCount < 1) problem = "_EdgeCount must be at least 1 (a surface needs two nodes)";
    else if (!(_Size.x > 0) || !std::isfinite(_Size.x)) problem = "_Size has no width";
    else if (!(_Size.y >= 0) || !std::isfinite(_Size.y)) problem = "_Size has a negative or unknown height";
    else if (_EdgeCount > 100000) problem = "_EdgeCount is beyond 100000 columns";
    if (problem && log && !m_warnedInvalid) {
        Log::Error("Water \"" + entity().name + "\": " + problem + "; it stays still and dry");
        const_cast<Water*>(this)->m_warnedInvalid = true;
    }
    return !problem;
}

bool Water::Built() const {
    // A negative _EdgeCount wraps in this conversion, but the _EdgeCount >= 1 test below then
    // rejects it. _ColliderPoints is not compared, as only TopEllipse fills it.
    size_t n = size_t(_EdgeCount) + 1;
    return _EdgeCount >= 1 && _NodeXs.size() == n && _NodeYs.size() == n && _Velocities.size() == n &&
           _Accelerations.size() == n && _Tops.size() == n && _Bottoms.size() == n && _Vectors.size() == 2 * n;
}

void Water::ComputeRange() {
    if (_NodeXs.size() < 2) return;
    // One spacing stands for the whole row, so the xs must be ascending and even. For 401 nodes
    // from -100 to 100 and _MaxActiveNodes 200, the unit is 0.5, the reach 50 and the camera range
    // -150 to 150.
    m_EdgeUnit = _NodeXs[1] - _NodeXs[0];
    float reach = 0.5f * m_EdgeUnit * float(_MaxActiveNodes);
    m_MinX = _NodeXs.front() - reach;
    m_MaxX = _NodeXs.back() + reach;
}

void Water::ApplyMaterial() {
    auto* renderer = entity().GetComponent<MeshRenderer>();
    if (!renderer) renderer = entity().AddComponent<MeshRenderer>();
    auto material = std::make_shared<Material>("Unlit/Transparent");
    material->mainTexture(Texture::Create(1, 1, _Color));
    renderer->sharedMaterial = material;
}

bool Water::CreateWater() {
    if (!Valid(true)) return false;
    const int E = _EdgeCount;
    const int n = E + 1;
    const float W = _Size.x, H = _Size.y, b = W / 2;
    ApplyMaterial();
    m_NodeCount = n;
    m_IdleForces.assign(size_t(n), 0.f);
    if (Camera* cam = Camera::main()) m_CameraTra = &cam->entity();
    // Old segments go first, so that a second build does not leave two sets of triggers reporting
    // the same hit.
    RemoveSegmentTriggers();

    _NodeXs.assign(size_t(n), 0.f);
    _NodeYs.assign(size_t(n), 0.f);
    _Velocities.assign(size_t(n), 0.f);
    _Accelerations.assign(size_t(n), 0.f);
    _Tops.assign(size_t(n), 0.f);
    _Bottoms.assign(size_t(n), 0.f);
    for (int i = 0; i < n; ++i) _NodeXs[size_t(i)] = -W / 2 + W * float(i) / float(E);
    ComputeRange();
    m_NodeFrom = 0;
    m_NodeTo = n;

    auto* box = entity().GetComponent<BoxCollider2D>();
    if (!box) box = entity().AddComponent<BoxCollider2D>();
    auto* polygon = entity().GetComponent<PolygonCollider2D>();
    if (!polygon) polygon = entity().AddComponent<PolygonCollider2D>();
    box->isTrigger = true;
    polygon->isTrigger = true;
    box->size = {W, H};
    box->SetOffset({0, 0});

    // Ellipse profile: 0 at d = H or -H, and H at d = 0. The max keeps a rounding error at the rim
    // from putting a negative number under the root and a NaN into the heights.
    auto depth = [H](float d) { return std::sqrt(std::max(0.f, H * H - d * d)); };
    _ColliderPoints.clear();
    for (int i = 0; i < n; ++i) {
        float t = float(i) / float(E);
        float d = 0, rest = H / 2, floor = -H / 2;
        switch (_Shape) {
            case Shape::Rectangle: break;
            case Shape::BottomEllipse:
                // For H = 2, d runs from -2 to 2, so the floor is at 1 on both ends, level with
                // the surface, and at -1 in the middle.
                d = H * (W * t - b) / b;
                floor = H / 2 - depth(d);
                break;
            case Shape::RightHalfBottomEllipse:
                // d starts at 0, so the water is deepest at the left edge and runs out at the
                // right; the next case is its mirror image.
                d = H * t;
                floor = H / 2 - depth(d);
                break;
            case Shape::LeftHalfBottomEllipse:
                d = H * (t - 1);
                floor = H / 2 - depth(d);
                break;
            case Shape::TopEllipse:
                d = H * (W * t - b) / b;
                // Here the floor stays flat and the rest line bends: for H = 2 it rises from -1 at
                // the ends to 1 in the middle.
                rest = depth(d) - H / 2;
                _ColliderPoints.push_back({_NodeXs[size_t(i)], rest});
                break;
        }
        _Tops[size_t(i)] = rest;
        _Bottoms[size_t(i)] = floor;
        _NodeYs[size_t(i)] = rest;
    }
    if (_Shape == Shape::TopEllipse) {
        polygon->SetPath(_ColliderPoints);
    } else {
        // The polygon follows the box, so crossing one never differs from crossing the other.
        polygon->SetPath({{-W / 2, -H / 2}, {W / 2, -H / 2}, {W / 2, H / 2}, {-W / 2, H / 2}});
    }

    _Vectors.assign(size_t(2 * n), Vec3{});
    for (int j = 0; j < n; ++j) {
        _Vectors[size_t(2 * j)] = {_NodeXs[size_t(j)], _Bottoms[size_t(j)], 0};
        _Vectors[size_t(2 * j + 1)] = {_NodeXs[size_t(j)], _NodeYs[size_t(j)], 0};
    }
    MakeMesh();
    MakeSegmentTriggers();

    // Sixty steps run ahead of time, so the first frame shows waves already under way. The range
    // still covers the whole row here, wherever the camera is.
    if (n >= 10 * _IdleWaveNum) {
        for (int pass = 0; pass < 60; ++pass) {
            IdleWave();
            WaveLaw();
            UpdateMesh();
        }
        if (_Type == Type::Animation) RemoveSegmentTriggers();
    }
    return true;
}

void Water::MakeMesh() {
    const int n = int(_NodeXs.size());
    const int E = n - 1;
    auto* filter = entity().GetComponent<MeshFilter>();
    if (!filter) filter = entity().AddComponent<MeshFilter>();
    auto mesh = std::make_shared<Mesh>();
    mesh->name = entity().name;
    mesh->vertices = _Vectors;
    mesh->uv.resize(size_t(2 * n));
    // The surface is lighter than the deep, as sunlit water looks from the side.
    mesh->colors.resize(size_t(2 * n));
    // Vertex 2j is the floor and 2j + 1 the surface of node j; UpdateMesh relies on this layout
    // when it overwrites positions.
    for (int j = 0; j < n; ++j) {
        float u = E > 0 ? float(j) / float(E) : 0.f;
        mesh->uv[size_t(2 * j)] = {u, 0};
        mesh->uv[size_t(2 * j + 1)] = {u, 1};
        mesh->colors[size_t(2 * j)] = {170, 200, 225, 255};
        mesh->colors[size_t(2 * j + 1)] = {255, 255, 255, 255};
    }
    mesh->triangles.reserve(size_t(6 * E));
    for (int k = 0; k < E; ++k) {
        int v = 2 * k;
        mesh->triangles.insert(mesh->triangles.end(), {v, v + 1, v + 2, v + 2, v + 1, v + 3});
    }
    mesh->MarkChanged();
    filter->mesh = mesh;
    m_Mesh = mesh;
}

void Water::RemoveSegmentTriggers() {
    // Children are gathered first because detaching one changes the list being walked. They are
    // recognised by name alone, so another child called "Trigger" would be removed too.
    std::vector<Entity*> old;
    for (Transform* child : transform().children())
        if (child->entity().name == "Trigger") old.push_back(&child->entity());
    for (Entity* e : old) {
        e->transform().SetParent(nullptr, false);
        DestroyImmediate(e);
    }
    m_Colliders.clear();
}

void Water::MakeSegmentTriggers() {
    const int E = int(_NodeXs.size()) - 1;
    const float W = _Size.x;
    m_Colliders.clear();
    m_Colliders.reserve(size_t(E));
    for (int k = 0; k < E; ++k) {
        Entity* seg = Entity::Create("Trigger", &entity());
        seg->layer = entity().layer;
        // Centred between nodes k and k + 1: width 10 with 20 columns puts segment 0 at x = -4.75.
        // WaterDetector hands this local x to Splash, so segments must stay direct children of the
        // water.
        seg->transform().localPosition({-W / 2 + W * (float(k) + 0.5f) / float(E), _Tops[size_t(k)] - 0.5f, 0});
        seg->transform().localScale({W / float(E), 1, 1});
        seg->AddComponent<BoxCollider2D>()->isTrigger = true;
        seg->AddComponent<WaterDetector>();
        m_Colliders.push_back(seg);
    }
}

// --- life ---

void Water::Awake() {
    if (!Valid(true)) return;
    if (!Built()) {
        CreateWater();
        return;
    }
    // Stored arrays: the mesh and material come from them; the segment triggers were stored
    // as children with the level.
    ApplyMaterial();
    m_NodeCount = _EdgeCount + 1;
    MakeMesh();
    m_Colliders.clear();
    for (Transform* child : transform().children())
        if (child->entity().name == "Trigger") m_Colliders.push_back(&child->entity());
}

void Water::Start() {
    m_Gravity = std::abs(Physics2D::gravity().y);
    if (!Built()) return;
    m_NodeCount = _EdgeCount + 1;
    // Sized here as well as in CreateWater, because water with stored arrays skips the build and
    // IdleWave indexes this vector without a check.
    m_IdleForces.assign(size_t(m_NodeCount), 0.f);
    m_leftDeltas.assign(size_t(m_NodeCount), 0.f);
    m_rightDeltas.assign(size_t(m_NodeCount), 0.f);
    if (auto* filter = entity().GetComponent<MeshFilter>()) m_Mesh = filter->sharedMesh();
    if (Camera* cam = Camera::main()) m_CameraTra = &cam->entity();
    ComputeRange();
    m_NodeFrom = 0;
    m_NodeTo = m_NodeCount;
}

void Water::FixedUpdate() {
    // The steps index the arrays by m_NodeCount, so they run only while it and the array sizes
    // agree with _EdgeCount. Changing _EdgeCount alone freezes the water until CreateWater runs
    // again.
    if (!Built() || m_NodeCount != _EdgeCount + 1) return;
    UpdateActiveRange();
    IdleWave();
    WaveLaw();
    UpdateMesh();
    if (_UsePhysics && _Type == Type::Interaction) Buoyancy();
}

// --- the surface ---

void Water::UpdateActiveRange() {
    const int n = m_NodeCount;
    if (!m_CameraTra) {
        m_NodeFrom = 0;
        m_NodeTo = n;
        return;
    }
    float x = transform().InverseTransformPoint(m_CameraTra->transform().position()).x;
    if (x < m_MinX || x > m_MaxX) {
        // An empty range makes WaveLaw and UpdateMesh return at once, so heights and velocities
        // stay as they are until the camera comes back.
        m_NodeFrom = m_NodeTo = 0;
        return;
    }
    if (n < _MaxActiveNodes) {
        m_NodeFrom = 0;
        m_NodeTo = n;
        return;
    }
    float half = float(_MaxActiveNodes) * m_EdgeUnit / 2;
    // Nearest node to a local x, limited to n rather than n - 1 because the range excludes its
    // end. With 401 nodes from -100 to 100 and 200 active, a camera at x = 0 gives 100 to 300, and
    // one at x = 100 gives 300 to 401.
    auto node = [&](float at) {
        float i = std::nearbyint((at - _NodeXs[0]) / m_EdgeUnit);
        return int32_t(std::clamp(i, 0.f, float(n)));
    };
    m_NodeFrom = node(x - half);
    m_NodeTo = node(x + half);
}

void Water::IdleWave() {
    const int n = m_NodeCount;
    if (_IdleWaveNum <= 0 || !(_IdleWaveForce > 0) || n < 10 * _IdleWaveNum) return;
    int s = n / _IdleWaveNum;
    // Only the nodes pushed last step hold a force: clearing them is clearing them all.
    if (m_LastIdleWaveColumn >= 0)
        for (int k = 0, i = m_LastIdleWaveColumn; k < _IdleWaveNum && i < n; ++k, i += s) m_IdleForces[size_t(i)] = 0;
    // The offset moves from 0 to s - 1 and starts over. With 21 nodes and 2 waves s is 10, so slow
    // waves push nodes 0 and 10, then 1 and 11, up to 9 and 19.
    float target = float(s - 1);
    float step = Time::fixedDeltaTime() * _IdleWavesSpeed;
    if (std::abs(target - m_IdleWaveCounter) <= step) m_IdleWaveCounter = target;
    else m_IdleWaveCounter += m_IdleWaveCounter < target ? step : -step;
    int c = int(m_IdleWaveCounter);
    // A push lasts one step: it is set when the whole-number offset changes and cleared on the
    // next call. At 5 columns per second and a 0.02 s step, that is one push in 10 steps. WaveLaw
    // negates the sum, so this negative force lifts the node.
    if (c != m_LastIdleWaveColumn) {
        for (int k = 0, i = c; k < _IdleWaveNum && i < n; ++k, i += s)
            if (i >= 0) m_IdleForces[size_t(i)] -= _IdleWaveForce;
        m_LastIdleWaveColumn = c;
    }
    if (m_IdleWaveCounter == target) m_IdleWaveCounter = 0;
}

void Water::WaveLaw() {
    const int n = m_NodeCount;
    const int from = m_NodeFrom, to = m_NodeTo;
    if (from >= to) return;
    float* h = _NodeYs.data();
    float* v = _Velocities.data();
    // Values are per step, with no time factor, so the motion depends on the fixed step rate.
    // Height moves by the old velocity: spread aside, a resting node 1 above its top with tension
    // 0.02 keeps its height, gains velocity -0.02, and is at 0.98 a step later.
    for (int i = from; i < to; ++i) {
        float a = _Tension * (h[i] - _Tops[size_t(i)]) + v[i] * _Damping + m_IdleForces[size_t(i)];
        _Accelerations[size_t(i)] = -a;
        h[i] += v[i];
        v[i] += _Accelerations[size_t(i)];
    }
    if (m_leftDeltas.size() != size_t(n)) m_leftDeltas.assign(size_t(n), 0.f);
    if (m_rightDeltas.size() != size_t(n)) m_rightDeltas.assign(size_t(n), 0.f);
    float* left = m_leftDeltas.data();
    float* right = m_rightDeltas.data();
    for (int pass = 0; pass < 8; ++pass) {
        // The differences are taken before any height changes, so the walking direction does not
        // matter. Two nodes alone at 1 and 0 with _Spread 0.05 end the pass at 0.95 and 0.05. Each
        // pass reaches one node further, so a step carries a ripple up to eight nodes.
        for (int a = from; a < to; ++a) {
            left[a] = right[a] = 0;
            if (a > 0) {
                left[a] = _Spread * (h[a] - h[a - 1]);
                // The node just outside the range takes on height but is not integrated. Holding
                // its velocity at 0 keeps it from storing up speed that would break loose once the
                // range moves over it.
                if (a == from) v[a - 1] = 0;
                else v[a - 1] += left[a];
            }
            if (a < n - 1) {
                right[a] = _Spread * (h[a] - h[a + 1]);
                if (a + 1 == to) v[a + 1] = 0;
                else v[a + 1] += right[a];
            }
        }
        for (int a = from; a < to; ++a) {
            if (a > 0) h[a - 1] += left[a];
            if (a < n - 1) h[a + 1] += right[a];
        }
    }
}

void Water::UpdateMesh() {
    const int n = m_NodeCount;
    const int from = m_NodeFrom, to = m_NodeTo;
    if (from >= to) return;
    Mesh* mesh = m_Mesh.get();
    bool meshFits = mesh && mesh->vertices.size() == size_t(2 * n);
    for (int j = from; j < to; ++j) {
        Vec3 bottom{_NodeXs[size_t(j)], _Bottoms[size_t(j)], 0};
        Vec3 top{_NodeXs[size_t(j)], _NodeYs[size_t(j)], 0};
        _Vectors[size_t(2 * j)] = bottom;
        _Vectors[size_t(2 * j + 1)] = top;
        if (meshFits) {
            mesh->vertices[size_t(2 * j)] = bottom;
            mesh->vertices[size_t(2 * j + 1)] = top;
        }
    }
    if (meshFits) mesh->MarkChanged();
    // Motion fades out over six nodes at each end; the end nodes stay at rest.
    for (int i = 0; i < 6 && i < n; ++i) {
        // The factor is 0 for the end node and 0.5 for the fourth. It acts after the vertices were
        // written, so the next step is the first to see it.
        float f = float(i) / 6;
        float& head = _NodeYs[size_t(i)];
        head = f * (head - _Tops[size_t(i)]) + _Tops[size_t(i)];
        float& tail = _NodeYs[size_t(n - 1 - i)];
        // _Tops[i] also serves node n - 1 - i, because the rest line of each built shape is the
        // same from either end.
        tail = f * (tail - _Tops[size_t(i)]) + _Tops[size_t(i)];
    }
}

// --- splashes ---

void Water::Splash(float xpos, Vec2 velocity) {
    if (_Type == Type::Animation || !Built()) return;
    const int n = m_NodeCount;
    Vec2 v{velocity.x * 0.1f, velocity.y * 0.1f};
    float mx = 0.05f * _MaxVelocity.x, my = 0.05f * _MaxVelocity.y;
    // With the default scale and limit, a velocity of (10, -10) gives sx = 1 and sy = -1, inside
    // the cap of 1.5. The node is kicked by -0.8 + 0.2 = -0.6, and a spray lives 2 + 0.5 + 4 = 6.5
    // s at speed 3.5 * 3.5 + 5 = 17.25.
    float sx = std::clamp(v.x * _VelocityScale.x, -mx, mx);
    float sy = std::clamp(v.y * _VelocityScale.y, -my, my);
    float first = _NodeXs.front(), last = _NodeXs.back();
    if (!(xpos >= first && xpos <= last)) return;
    int k = int(std::nearbyint((xpos - first) / (last - first) * float(n - 1)));
    k = std::clamp(k, 0, n - 1);
    _Velocities[size_t(k)] += sy * 0.8f + std::abs(sx) * 0.2f;
    // The surface has been kicked by now, whatever the roll. Sound and spray share this one
    // chance, and the sound also needs the water to be visible.
    if (_Splash.empty() || !(Random::value() < _SplashRate)) return;
    float lifetime = std::abs(sx) * 2 + 0.5f + std::abs(sy) * 4;
    auto* renderer = entity().GetComponent<MeshRenderer>();
    if (renderer && renderer->isVisible() && !_SplashAudio.empty())
        Splashes::PlaySound(entity(), _SplashAudio, lifetime * 0.5f, m_LastWaterAudioTime);
    Vec3 at{_NodeXs[size_t(k)], _NodeYs[size_t(k)] - 0.5f, 0};
    Vec3 euler{std::clamp(sx * 45, -75.f, 75.f) - 90, 90, -90};
    float speed = (std::abs(sy * 2.5f) + 1) * (std::abs(sy * 2.5f) + 1) + 5;
    Splashes::Spray(entity(), _Splash, at, &euler, _Color.ToColor(), speed, lifetime, renderer);
}

// --- floating bodies ---

Rigidbody2D* Water::ListedBody(Collider2D& other, FloatingObject*& floating) {
    floating = other.entity().GetComponent<FloatingObject>();
    return floating ? other.attachedRigidbody() : nullptr;
}

void Water::OnTriggerEnter2D(Collider2D& other) {
    FloatingObject* floating = nullptr;
    Rigidbody2D* body = ListedBody(other, floating);
    if (!floating) return;
    if (!body) {
        // Nothing to hold up, but it still plops in.
        if (!_IntoWaterAudio.empty() && _Type == Type::Interaction) Splashes::PlayOnce(entity(), _IntoWaterAudio, 1);
        return;
    }
    // Box and polygon are both triggers, so one body can enter twice. Only its first entry plays
    // the sound and adds it to the three lists, which share one index and must grow and shrink
    // together.
    for (size_t i = 0; i < m_FloatingObjects.size(); ++i)
        if (m_FloatingObjects[i].get() == floating) {
            ++m_overlaps[i];  // the same body in a second of the water's colliders
            return;
        }
    if (!_IntoWaterAudio.empty() && _Type == Type::Interaction) {
        Vec2 vel = body->velocity();
        Splashes::PlayOnce(entity(), _IntoWaterAudio, std::sqrt(vel.x * vel.x + vel.y * vel.y) * 0.05f);
    }
    m_Rigidbodies.push_back(body);
    m_FloatingObjects.push_back(floating);
    m_overlaps.push_back(1);
}

void Water::OnTriggerExit2D(Collider2D& other) {
    FloatingObject* floating = other.entity().GetComponent<FloatingObject>();
    if (!floating) return;
    for (size_t i = 0; i < m_FloatingObjects.size(); ++i) {
        if (m_FloatingObjects[i].get() != floating) continue;
        // Out of one of the water's colliders while still in the other: it still floats.
        if (--m_overlaps[i] > 0) return;
        m_FloatingObjects.erase(m_FloatingObjects.begin() + long(i));
        m_Rigidbodies.erase(m_Rigidbodies.begin() + long(i));
        m_overlaps.erase(m_overlaps.begin() + long(i));
        return;
    }
}

void Water::Buoyancy() {
    // World height of the top of the _Size box, taken at its right edge. Ripples do not enter into
    // it, so waves leave floating bodies alone.
    float surface = transform().TransformPoint({_Size.x / 2, _Size.y / 2, 0}).y;
    // The loop head has no increment: erasing moves the next entry to i, and other entries advance
    // before the kinematic test can skip them.
    for (size_t i = 0; i < m_Rigidbodies.size();) {
        Rigidbody2D* body = m_Rigidbodies[i].get();
        FloatingObject* f = m_FloatingObjects[i].get();
        if (!body || !f) {  // destroyed while afloat
            m_Rigidbodies.erase(m_Rigidbodies.begin() + long(i));
            m_FloatingObjects.erase(m_FloatingObjects.begin() + long(i));
            m_overlaps.erase(m_overlaps.begin() + long(i));
            continue;
        }
        ++i;
        if (body->isKinematic() || !body->simulated()) continue;
        float bottom = f->WorldCenter().y - f->_Size.y / 2;
        // Share of the body's height under water, less _SinikDepth: a height of 2 with its bottom
        // 1.5 below the surface and _SinikDepth 0.5 gives (1.5 - 0.5) / 2 = 0.5.
        float submerged = f->_Size.y > 0 ? std::clamp((surface - bottom - f->_SinikDepth) / f->_Size.y, 0.f, 1.f) : 0.f;
        float density = f->_Density > 0 ? f->_Density : 1.f;
        float mass = body->mass();
        // Lift equals weight when the submerged share equals the density, so a body of density 0.5
        // settles half under, counted after _SinikDepth.
        Vec2 lift{0, submerged * mass * body->gravityScale() * m_Gravity / density};
        Vec2 vel = body->velocity();
        Vec2 drag{-vel.x * _Drag * mass, -vel.y * _Drag * mass};
        body->AddForce({lift.x + drag.x, lift.y + drag.y});
        if (f->_FixRotation) {
            // Brought into the half turn either side of 0, so the torque takes the short way back:
            // 350 becomes -10 and gives a torque of 10 times the mass.
            float angle = std::fmod(body->rotation(), 360.f);
            if (angle > 180) angle -= 360;
            if (angle <= -180) angle += 360;
            body->AddTorque(-angle * mass);
        }
        body->AddTorque(-body->angularVelocity() * _AngularDrag);
    }
}

}  // namespace sr
