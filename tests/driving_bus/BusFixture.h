#pragma once
// A small driving scene in the real engine: a perspective main camera that follows, a long
// strip of road tagged "Land" (flat, or tilted) and a bus made from its "bus-N" template,
// one fixed step per frame. Touches land right or left of the bus as a child's finger would.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "GameTest.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/core/App.h"
#include "game/core/MgrPrefab.h"
#include "game/driving/Bus.h"
#include "game/driving/CameraFollow.h"

namespace sr::test {

// The road: a 400-unit strip whose top passes through (0, 0), tilted by `slopeDegrees`.
inline std::string RoadScene(float slopeDegrees = 0) {
    return R"({ "entities": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "fieldOfView": 40}, {"type": "UIEventCamera"}, {"type": "CameraFollow"}]},
  {"id": 2, "name": "Road", "tag": "Land", "transform": {"position": [0, 0, 0], "rotation": [0, 0, )" +
           std::to_string(slopeDegrees) + R"(]},
   "components": [{"type": "BoxCollider2D", "size": [400, 2], "offset": [0, -1], "friction": 0.6}]}
] })";
}

// A meadow road the way levels lay it out: a flat start, rolling hills up to about 14 degrees,
// a run of small bumps and a dip, ending flat at x = 110.
inline std::string HillyRoadScene() {
    return R"({ "entities": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "fieldOfView": 40}, {"type": "UIEventCamera"}, {"type": "CameraFollow"}]},
  {"id": 2, "name": "Road", "tag": "Land", "components": [{"type": "Road", "_Points": [
    [-20, 0], [0, 0], [8, 0], [16, 2], [22, 2.6], [28, 1.2], [34, 0.4], [40, 0.4], [41, 0.65], [42, 0.4],
    [43.5, 0.7], [45, 0.4], [46, 0.6], [47.5, 0.4], [56, 3.2], [62, 3.6], [70, 0.8], [76, -0.6], [84, 0.2],
    [92, 0], [130, 0]]}]}
] })";
}

class BusScene : public GameTest {
protected:
    Bus* bus = nullptr;

    // The scene, then bus-N standing just above the road at x, settled for `settle` seconds.
    void Start(int busId, float slopeDegrees = 0, float x = 0, EngineOptions options = EngineHarness::PhysicsPaced(),
               float settle = 2, const std::string& scene = "") {
        Boot(options);
        h->LoadScene(scene.empty() ? RoadScene(slopeDegrees) : scene);
        float y = x * std::tan(slopeDegrees * 3.14159265f / 180) + 1.1f;
        Entity* made = FromTemplate("bus-" + std::to_string(busId), Vec3{x, y, 0});
        bus = made ? made->GetComponent<Bus>() : nullptr;
        ASSERT_NE(bus, nullptr);
        bus->transform().eulerAngles({0, 0, slopeDegrees});
        if (auto* follow = Camera::main()->GetComponent<CameraFollow>()) follow->_Target = bus->_Body;
        h->Seconds(settle);
    }

    Rigidbody2D& Body() const { return *bus->body(); }
    float X() const { return bus->transform().position().x; }
    float Vx() const { return Body().velocity().x; }
    // A screen point `dx` pixels right (negative: left) of the bus, at its height.
    Vec2 BesideBus(float dx) const { return ScreenOf(bus->transform().position()) + Vec2{dx, 0}; }
    void Press(Vec2 at, int finger = 0) { h->Down(finger, at.x, at.y); }
    void Lift(Vec2 at, int finger = 0) { h->Up(finger, at.x, at.y); }
    // Holds a finger `dx` pixels beside the bus for `seconds`, then lifts it.
    void Hold(float dx, double seconds) {
        Vec2 at = BesideBus(dx);
        Press(at);
        h->Seconds(seconds);
        Lift(at);
        h->Frame();
    }
};

}  // namespace sr::test
