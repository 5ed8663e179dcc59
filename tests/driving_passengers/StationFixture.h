#pragma once
// A bus stop in the real engine: a road tagged "Land", an approach area (SlowDown) with its
// stop mark, a perspective main camera that follows, a UI root with the back key, and the
// expedition root that makes the selected bus from its "bus-N" template, rolling in. Touches go through the input layer at the screen
// points where things are drawn, as a child's finger would.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Camera.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"
#include "game/core/MgrPrefab.h"
#include "game/driving/Bus.h"
#include "game/driving/CameraFollow.h"
#include "game/driving/Dino.h"
#include "game/driving/Mgr_Exp.h"
#include "game/driving/Platform.h"
#include "game/driving/SlowDown.h"
#include "game/driving/Station.h"

namespace sr::test {

// The stop mark sits at `markX`; the approach area covers the road from x = -4 to markX + 6.
// The expedition root makes the selected bus at `busX`.
inline std::string StopScene(float markX, float busX) {
    std::string mark = std::to_string(markX);
    std::string area = std::to_string((markX + 2) / 2);
    std::string width = std::to_string(markX + 10);
    std::string start = "[" + std::to_string(busX) + ", 1.1, 0]";
    return R"({ "entities": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "fieldOfView": 42}, {"type": "UIEventCamera"}, {"type": "CameraFollow"}]},
  {"id": 2, "name": "Road", "tag": "Land",
   "components": [{"type": "BoxCollider2D", "size": [400, 2], "offset": [0, -1], "friction": 0.6}]},
  {"id": 3, "name": "Stop", "transform": {"position": [)" + area + R"(, 1.5, 0]},
   "components": [{"type": "BoxCollider2D", "isTrigger": true, "size": [)" + width + R"(, 3]},
                  {"type": "SlowDown", "_StationID": 1, "_StopPos": {"ref": 4}}]},
  {"id": 4, "name": "StopMark", "transform": {"position": [)" + mark + R"(, 0, 0]}},
  {"id": 5, "name": "UI Root", "layer": "UI", "components": [{"type": "UIRoot"}]},
  {"id": 6, "name": "Back", "components": [{"type": "QuitApp", "_BackType": "EXP"}]},
  {"id": 7, "name": "Expedition", "components": [{"type": "Mgr_Exp", "_BusPos": {"ref": 8},
   "_BusInitPos": [)" + start + "," + start + "," + start + "," + start + "," + start + "," + start + R"(],
   "_ViewOffestY": [1.2, 1.2, 1.2, 1.2, 1.2, 1.2]}]},
  {"id": 8, "name": "BusPos"}
] })";
}

class StationScene : public GameTest {
protected:
    Mgr_Exp* exp = nullptr;
    Bus* bus = nullptr;
    SlowDown* stop = nullptr;

    // The scene, whose expedition root puts bus-N on the road at x, rolling towards the mark.
    void Start(int busId = 0, float busX = 0, float markX = 3, EngineOptions options = EngineHarness::PhysicsPaced()) {
        Boot(options);
        App::MgrData()._Bus = BusData(busId);
        h->LoadScene(StopScene(markX, busX));
        exp = Scene::Get().FindObjectOfType<Mgr_Exp>();
        ASSERT_NE(exp, nullptr);
        bus = exp->_Bus.get();
        ASSERT_NE(bus, nullptr);
        stop = Scene::Get().FindObjectOfType<SlowDown>();
        ASSERT_NE(stop, nullptr);
    }

    Station* station() const { return stop->_Station.get(); }

    // Runs until the station is open for the exit button, at most `maxSeconds`.
    bool OpenStation(double maxSeconds = 12) {
        for (double t = 0; t < maxSeconds; t += 0.1) {
            if (station() && station()->m_checkinfo) return true;
            h->Seconds(0.1);
        }
        return false;
    }

    // A finger on the middle of a dinosaur's body.
    static Vec3 Grip(const Entity& e) { return e.transform().position() + Vec3{0, 0.1f, 0}; }

    void Tap(Vec3 world) { h->Tap(ScreenOf(world)); }
    void Tap(const Entity& e) { Tap(Grip(e)); }
    // Presses on `e`, slides to `to` over a few frames and lets go there.
    void Drag(const Entity& e, Vec3 to) {
        Vec2 a = ScreenOf(Grip(e));
        Vec2 b = ScreenOf(to);
        h->Down(0, a.x, a.y);
        h->Frame();
        const int steps = 12;
        for (int i = 1; i <= steps; ++i) {
            float f = float(i) / steps;
            h->Move(0, a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f);
            h->Frame();
        }
        h->Up(0, b.x, b.y);
        h->Frame();
    }

    // The dinosaurs waiting on the station's platforms.
    std::vector<Dino*> Waiting() const {
        std::vector<Dino*> out;
        if (!station()) return out;
        for (const Ref<Platform>& p : station()->_Platforms)
            if (p && p->_Dino && p->_Dino->_DinoType == Dino::DinoType::Head) out.push_back(p->_Dino.get());
        return out;
    }
    Platform* FreePlatform() const {
        for (const Ref<Platform>& p : station()->_Platforms)
            if (p && p->IsFree()) return p.get();
        return nullptr;
    }
    int DinosWithId(int id) const {
        int n = 0;
        for (Dino* d : Scene::Get().FindObjectsOfType<Dino>())
            if (d->_DinoID == id && !d->entity().destroying()) ++n;
        return n;
    }
};

}  // namespace sr::test
