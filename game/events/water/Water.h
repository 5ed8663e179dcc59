#pragma once
// Water: a 2D water body. Its top edge is a row of spring-coupled nodes that ripple by
// themselves (idle waves), splash when the bus crosses a segment's trigger (WaterDetector)
// and push floating bodies up (buoyancy with drag, for colliders that carry a
// FloatingObject). `_Type` Animation makes it decorative; the bus paddles while it overlaps
// Interaction water (tag "Water").
//
// The build (CreateWater) lays out the node arrays, the strip mesh and the segment triggers.
// A document may store the arrays; when it does not (or they do not fit `_EdgeCount`), the
// build runs once as the level is made, when the water first wakes.
//
// Each physics step: active range (the nodes within `_MaxActiveNodes` / 2 columns of the
// camera; none when the camera is beyond that from either end), idle wave, wave law, mesh
// update, then buoyancy.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace sr {

class Collider2D;
class FloatingObject;
class Mesh;
class Rigidbody2D;

class Water : public Component {
public:
    enum class Type : int32_t { Animation = 0, Interaction = 1 };
    enum class Shape : int32_t {
        Rectangle = 0, BottomEllipse = 1, RightHalfBottomEllipse = 2, LeftHalfBottomEllipse = 3, TopEllipse = 4
    };

    // --- designer settings ---
    Type _Type = Type::Interaction;
    Shape _Shape = Shape::Rectangle;
    Color32 _Color{90, 190, 240, 200};
    Vec2 _Size{10, 2};                   // width and height, centred on the entity
    int32_t _EdgeCount = 20;             // surface columns; one more node
    int32_t _MaxActiveNodes = 200;
    float _Tension = 0.02f, _Damping = 0.04f, _Spread = 0.05f;
    int32_t _IdleWaveNum = 0;
    float _IdleWaveForce = 0;
    float _IdleWavesSpeed = 0;           // columns per second
    std::string _Splash;                 // template of the splash effect (with a ParticleSystem)
    float _SplashRate = 0.1f;
    std::string _SplashAudio, _IntoWaterAudio;  // clips under "Audios/"
    Vec2 _VelocityScale{1, 1};
    Vec2 _MaxVelocity{30, 30};
    bool _UsePhysics = true;
    float _Drag = 0.4f, _AngularDrag = 0.1f;

    // --- the built surface (stored with the level, or built as it is made) ---
    std::vector<float> _NodeXs, _NodeYs;          // node x (local), current height
    std::vector<float> _Velocities, _Accelerations;
    std::vector<float> _Tops, _Bottoms;           // rest height, floor height
    std::vector<Vec3> _Vectors;                   // mesh vertices, two per node
    std::vector<Vec2> _ColliderPoints;            // the TopEllipse outline

    // --- run-time state ---
    float m_Gravity = 0;
    std::vector<Ref<Rigidbody2D>> m_Rigidbodies;  // floating bodies inside ...
    std::vector<Ref<FloatingObject>> m_FloatingObjects;  // ... and what floats them
    std::vector<Ref<Entity>> m_Colliders;         // segment triggers
    std::shared_ptr<Mesh> m_Mesh;
    int32_t m_NodeCount = 0;
    int32_t m_NodeFrom = 0, m_NodeTo = 0;         // active nodes, end excluded
    float m_MinX = 0, m_MaxX = 0;                 // camera x range (local) that simulates at all
    float m_EdgeUnit = 0;
    float m_LastWaterAudioTime = -1e9f;
    float m_IdleWaveCounter = 0;
    int32_t m_LastIdleWaveColumn = -1;
    std::vector<float> m_IdleForces;
    Ref<Entity> m_CameraTra;

    // The build operation: arrays, material, colliders, mesh, segment triggers, a moving
    // start. False (and one error naming the entity) for a body that cannot be built.
    bool CreateWater();
    // A hit at local x `xpos` by a body moving with `velocity` (from WaterDetector).
    void Splash(float xpos, Vec2 velocity);

    // The steps of a physics step, in their order (public for tests and benchmarks).
    void UpdateActiveRange();
    void IdleWave();
    void WaveLaw();
    void UpdateMesh();
    void Buoyancy();

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(Collider2D& other) override;
    void OnTriggerExit2D(Collider2D& other) override;
    void Reflect(Fields& f) override;

private:
    bool Built() const;             // the arrays fit `_EdgeCount`
    bool Valid(bool log) const;     // settings a surface can be built from
    void ComputeRange();            // m_EdgeUnit, m_MinX, m_MaxX from the node xs
    void ApplyMaterial();
    void MakeMesh();
    void MakeSegmentTriggers();
    void RemoveSegmentTriggers();
    Rigidbody2D* ListedBody(Collider2D& other, FloatingObject*& floating);

    std::vector<float> m_leftDeltas, m_rightDeltas;  // kept: a step allocates nothing
    std::vector<int32_t> m_overlaps;                 // per listed body: its colliders inside
    bool m_warnedInvalid = false;
};

}  // namespace sr

SR_ENUM_NAMES(sr::Water::Type, {0, "Animation"}, {1, "Interaction"});
SR_ENUM_NAMES(sr::Water::Shape, {0, "Rectangle"}, {1, "BottomEllipse"}, {2, "RightHalfBottomEllipse"},
              {3, "LeftHalfBottomEllipse"}, {4, "TopEllipse"});
