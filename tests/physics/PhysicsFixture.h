#pragma once
// Shared by the physics suites: a headless engine stepping one fixed step per frame, and a
// component that writes down every contact hook it receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BodyBuilders.h"
#include "EngineHarness.h"
#include "engine/core/Json.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Collision2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace sr {

struct ContactLog : Component {
    std::vector<std::string> lines;  // "CE:ground" ... "TX:zone"
    std::vector<int> frames;         // the frame of each line
    std::vector<Collision2D> collisions;
    int Count(const std::string& line) const { return int(std::count(lines.begin(), lines.end(), line)); }
    int FrameOf(const std::string& line) const {
        auto it = std::find(lines.begin(), lines.end(), line);
        return it == lines.end() ? -1 : frames[size_t(it - lines.begin())];
    }
    void Put(const char* k, const Entity& e) {
        lines.push_back(std::string(k) + ":" + e.name);
        frames.push_back(Time::frameCount());
    }
    void OnCollisionEnter2D(const Collision2D& c) override { Put("CE", *c.entity), collisions.push_back(c); }
    void OnCollisionStay2D(const Collision2D& c) override { Put("CS", *c.entity); }
    void OnCollisionExit2D(const Collision2D& c) override { Put("CX", *c.entity); }
    void OnTriggerEnter2D(Collider2D& o) override { Put("TE", o.entity()); }
    void OnTriggerStay2D(Collider2D& o) override { Put("TS", o.entity()); }
    void OnTriggerExit2D(Collider2D& o) override { Put("TX", o.entity()); }
};

class PhysicsTest : public ::testing::Test, public BodyBuilders {
protected:
    EngineHarness h{EngineHarness::PhysicsPaced()};

    PhysicsWorld& world() { return *PhysicsWorld::Current(); }
    // Project layers of the suites' own: "Props" (8) never touch "Default"; "Carts" (9) do.
    void UseTestLayers() {
        Value settings;
        ASSERT_TRUE(ParseJson(R"({ "layers": { "8": "Props", "9": "Carts" },
                                   "ignoreLayerCollisions": [["Props", "Default"]] })", settings));
        ASSERT_TRUE(ProjectSettings::Apply(settings, "test settings"));
    }
    void Steps(int n) { h.Frames(n); }

    // A wide static floor whose top is at y = 0.
    Entity* Ground(const std::string& name = "ground") {
        Entity* g = Make(name, {0, -0.5f});
        Box(g, {40, 1});
        return g;
    }
    // A ball resting on the ground after a short fall.
    Entity* RestingBall(const std::string& name = "ball") {
        Entity* b = Make(name, {0, 0.6f});
        Body(b);
        Circle(b, 0.5f);
        return b;
    }
};

}  // namespace sr
