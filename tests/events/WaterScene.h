#pragma once
// Water in the real engine: a road that dips into a basin with a pond in it, and the real bus
// driven into it by a finger held right of it.
#include <string>

#include "driving_bus/BusFixture.h"
#include "game/events/water/Water.h"

namespace sr::test {

// A flat road dipping into a basin 3 deep between x = 12 and x = 44, with a pond filling it up to
// y = -0.4; `water` adds fields to the pond's Water.
inline std::string PondScene(const std::string& water = "") {
    return R"({ "entities": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "fieldOfView": 40}, {"type": "UIEventCamera"}, {"type": "CameraFollow"}]},
  {"id": 2, "name": "Road", "tag": "Land", "components": [{"type": "Road", "_Points": [
    [-20, 0], [0, 0], [12, 0], [19, -3], [37, -3], [44, 0], [90, 0]]}]},
  {"id": 3, "name": "Pond", "tag": "Water", "transform": {"position": [28, -1.9, 0]},
   "components": [{"type": "MeshRenderer", "sortingOrder": 90},
     {"type": "Water", "_Size": [32, 3], "_EdgeCount": 64, "_SplashAudio": "water_splash",
      "_IntoWaterAudio": "water_into", "_Splash": "Road/water_splash", "_SplashRate": 1)" +
           (water.empty() ? "" : ", " + water) + R"(}]}
] })";
}

class PondTest : public BusScene {
protected:
    Water* pond = nullptr;
    void StartPond(int busId, const std::string& water = "") {
        Start(busId, 0, 0, EngineHarness::PhysicsPaced(), 2, PondScene(water));
        Entity* e = Scene::Get().Find("Pond");
        ASSERT_NE(e, nullptr);
        pond = e->GetComponent<Water>();
        ASSERT_NE(pond, nullptr);
    }
};

}  // namespace sr::test
