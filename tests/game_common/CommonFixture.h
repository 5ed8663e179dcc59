#pragma once
// Shared by the relay and utility suites: a headless engine stepping one fixed step per
// frame, an orthographic main camera seeing x in [-2, 2] and y in [-1.5, 1.5], and small
// builders for bodies, colliders and seen or unseen sprites.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BodyBuilders.h"
#include "EngineHarness.h"
#include "MainCamera.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"

namespace sr::test {

// What listeners heard, one line each. Fixture-owned and made before the engine, because
// tearing the scene down raises the last exits, after a test's locals are gone.
struct Heard {
    std::vector<std::string> lines;
    void Put(std::string line) { lines.push_back(std::move(line)); }
    int Count(const std::string& prefix) const {
        int n = 0;
        for (const auto& l : lines) n += l.rfind(prefix, 0) == 0;
        return n;
    }
};

class CommonTest : public ::testing::Test, public BodyBuilders {
protected:
    Heard heard;
    EngineHarness h{EngineHarness::PhysicsPaced()};
    Camera* cam = nullptr;

    void SetUp() override { cam = OrthoMainCamera(1.5f); }

    static constexpr Vec3 kOnScreen{0, 0, 0};
    static constexpr Vec3 kOffScreen{10, 0, 0};

    // A 0.2-unit square sprite.
    SpriteRenderer* Sprite(Entity* e) {
        auto* r = e->AddComponent<SpriteRenderer>();
        r->SetSprite(sr::Sprite::FromTexture(Texture::Create(20, 20, {255, 200, 40, 255})));
        return r;
    }
    Entity* SpriteAt(const std::string& name, Vec3 at, Entity* parent = nullptr) {
        Entity* e = Make(name, at, parent);
        Sprite(e);
        return e;
    }
};

}  // namespace sr::test
