#pragma once
// Rigidbody2D: a Box2D body that moves its entity. Moving the entity (or a parent) from code
// moves the body; after each fixed step the body writes its pose back. Colliders on this
// entity and below it (down to the next body) are its shape. Angles are degrees.
// Data fields: "bodyType" ("Dynamic", "Kinematic", "Static"), "simulated", "mass", "drag",
// "angularDrag", "gravityScale", "constraints" ("FreezeRotation", ...), "centerOfMass".
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

class b2Body;

namespace sr {

class PhysicsWorld;
class Collider2D;

enum class RigidbodyType2D : int32_t { Dynamic = 0, Kinematic = 1, Static = 2 };
enum class ForceMode2D : int32_t { Force = 0, Impulse = 1 };
// Bit flags; FreezeRotation is the same switch as freezeRotation.
enum class RigidbodyConstraints2D : int32_t {
    None = 0, FreezePositionX = 1, FreezePositionY = 2, FreezePosition = 3, FreezeRotation = 4, FreezeAll = 7
};

class Rigidbody2D : public Component {
public:
    void Reflect(Fields& f) override;
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    RigidbodyType2D bodyType() const { return m_type; }
    void bodyType(RigidbodyType2D t);
    // The switch keeps position, rotation and (to dynamic) the velocity it had.
    bool isKinematic() const { return m_type == RigidbodyType2D::Kinematic; }
    void isKinematic(bool k) { bodyType(k ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
    // Off: the body and its colliders leave the simulation (contacts end).
    bool simulated() const { return m_simulated; }
    void simulated(bool s);

    Vec2 position() const;           // world
    float rotation() const;          // degrees about z
    void MovePosition(Vec2 p);       // reach p by the next step (kinematic drags)
    void MoveRotation(float degrees);

    Vec2 velocity() const;
    void velocity(Vec2 v);
    float angularVelocity() const;   // degrees per second
    void angularVelocity(float degreesPerSecond);

    float mass() const { return m_mass; }
    void mass(float m);
    float inertia() const;
    // Local to the entity; once set it stays where it is put, whatever the colliders do.
    Vec2 centerOfMass() const;
    void centerOfMass(Vec2 local);
    Vec2 worldCenterOfMass() const;
    float gravityScale() const { return m_gravityScale; }
    void gravityScale(float g);
    float drag() const { return m_drag; }
    void drag(float d);
    float angularDrag() const { return m_angularDrag; }
    void angularDrag(float d);
    bool freezeRotation() const;
    void freezeRotation(bool f);
    RigidbodyConstraints2D constraints() const { return m_constraints; }
    void constraints(RigidbodyConstraints2D c);

    // World axes; torque in newton-metres (impulse: newton-metre-seconds).
    void AddForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    // The body's own axes.
    void AddRelativeForce(Vec2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddForceAtPosition(Vec2 force, Vec2 worldPoint, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);
    Vec2 GetPointVelocity(Vec2 worldPoint) const;
    Vec2 GetRelativeVector(Vec2 local) const;   // body axes to world
    Vec2 GetVector(Vec2 world) const;           // world to body axes

    bool IsAwake() const;
    void WakeUp();
    void Sleep();

    b2Body* body() { return EnsureBody(); }  // engine use (joints, colliders)

private:
    friend class PhysicsWorld;
    friend class Collider2D;
    b2Body* EnsureBody();
    void DestroyBody();
    void ApplyMass();
    // Colliders on this entity and below it (down to the next body) that another body or the
    // world still hosts move onto this one: only this subtree is looked at.
    void AdoptColliders();
    // Nearest body that is not being destroyed, from `e` upwards.
    static Rigidbody2D* NearestBody(const Entity& e);

    // designer values, applied when the body is made
    RigidbodyType2D m_type = RigidbodyType2D::Dynamic;
    bool m_simulated = true;
    float m_mass = 1, m_drag = 0, m_angularDrag = 0.05f, m_gravityScale = 1;
    RigidbodyConstraints2D m_constraints = RigidbodyConstraints2D::None;
    Vec2 m_centerOfMass{};
    bool m_customCenter = false;

    b2Body* m_body = nullptr;
    uint64_t m_version = 0;          // transform version last synchronised
    float m_lastX = 0, m_lastY = 0, m_lastAngle = 0;  // pose last written or read
    Vec2 m_frozenAt{};               // position held by FreezePositionX/Y
    bool m_moveQueued = false;       // MovePosition velocity to undo after the step
    int m_depth = 0;                 // in the entity tree, for parent-first write-back
    bool m_dying = false;
    int32_t m_listIndex = -1;             // in the world's list of bodies
    std::vector<Collider2D*> m_hosted;    // colliders whose fixtures are on this body
};

}  // namespace sr

SR_ENUM_NAMES(sr::RigidbodyType2D, {0, "Dynamic"}, {1, "Kinematic"}, {2, "Static"});
SR_ENUM_NAMES(sr::RigidbodyConstraints2D, {0, "None"}, {1, "FreezePositionX"}, {2, "FreezePositionY"},
              {3, "FreezePosition"}, {4, "FreezeRotation"}, {7, "FreezeAll"});
