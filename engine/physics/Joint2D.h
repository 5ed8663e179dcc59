#pragma once
// Joint2D: what wheel and hinge joints share. The joint ties this entity's Rigidbody2D to
// `connectedBody` (or to a fixed point in the world when that is empty). It exists while
// the component is enabled and both bodies are in the world.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

class b2Joint;
class b2Body;

namespace sr {

class Rigidbody2D;
class PhysicsWorld;

struct JointMotor2D {
    float motorSpeed = 0;       // degrees per second
    float maxMotorTorque = 10000;
    void Reflect(Fields& f);
};

class Joint2D : public Component {
public:
    Ref<Rigidbody2D> connectedBody;
    Vec2 anchor{};                  // this body's local space
    Vec2 connectedAnchor{};         // the connected body's local space (or world)
    bool autoConfigureConnectedAnchor = true;  // connectedAnchor follows anchor at creation
    bool enableCollision = false;

    void Reflect(Fields& f) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    Rigidbody2D* attachedRigidbody() const;
    bool isConnected() const { return m_joint != nullptr; }
    // Recreates the Box2D joint from the fields (after changing anchors or bodies from code).
    void Rebuild();

protected:
    virtual b2Joint* Create(b2Body& a, b2Body& b, Vec2 worldAnchorA, Vec2 worldAnchorB) = 0;
    // Called each fixed step: applies fields that code wrote directly.
    virtual void SyncFields();
    b2Joint* m_joint = nullptr;

private:
    friend class PhysicsWorld;
    void Destroy();
    b2Body* m_ground = nullptr;  // world anchor when nothing is connected
    // what the joint was built from
    ObjectId m_builtBody;
    Vec2 m_builtAnchor{}, m_builtConnectedAnchor{};
    bool m_builtCollision = false;
    int32_t m_listIndex = -1;  // in the world's list of joints
};

}  // namespace sr
