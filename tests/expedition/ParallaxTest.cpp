// The meadow's scenery layers as the camera travels the whole road: tiles that fall behind come
// round to the front, so they stay one tile width apart and the hills fill a 21:9 view even
// with the camera pulled back as far as it goes.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>

#include "EngineHarness.h"
#include "GameTest.h"
#include "engine/automation/ScreenView.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "game/driving/ParallaxLayer.h"

namespace sr {
namespace {

// The meadow's camera (without its follower) and its scenery, nothing else.
std::string MeadowScenery() {
    std::ifstream in(std::string(SR_SOURCE_DIR) + "/content/scenes/exp_meadow.json");
    nlohmann::json doc = nlohmann::json::parse(in);
    nlohmann::json kept = nlohmann::json::array();
    int scenery = -1;
    std::vector<int> ids;
    for (auto& e : doc["entities"]) {
        const std::string name = e.value("name", "");
        const int id = e.value("id", -1);
        const int parent = e.value("parent", -1);
        if (name == "Scenery") scenery = id;
        const bool underScenery = std::find(ids.begin(), ids.end(), parent) != ids.end() || parent == scenery;
        if (name == "Main Camera") {
            nlohmann::json components = nlohmann::json::array();
            for (auto& c : e["components"])
                if (c["type"] == "Camera") components.push_back(c);
            e["components"] = components;
            kept.push_back(e);
        } else if (name == "Scenery" || (scenery >= 0 && underScenery)) {
            ids.push_back(id);
            kept.push_back(e);
        }
    }
    return nlohmann::json{{"entities", kept}}.dump();
}

TEST(MeadowScenery, TilesStayATileApartAndTheHillsFillTheViewAlongTheWholeRoad) {
    const test::Screen wide = test::kScreens[1];
    EngineOptions o = EngineHarness::Defaults();
    o.width = wide.w;
    o.height = wide.h;
    EngineHarness h(o);
    h.LoadScene(MeadowScenery());
    auto layers = Scene::Get().FindObjectsOfType<ParallaxLayer>();
    ASSERT_GE(layers.size(), 4u);
    Camera* cam = Camera::main();
    ASSERT_NE(cam, nullptr);

    // The camera's travel: the follower's bounds in x, the bus's pull-back from 10 to 20.
    for (float z : {-10.f, -20.f}) {
        for (float x = -6; x <= 948; x += 9) {
            for (float y : {2.f, 8.f}) {
                cam->transform().position({x, y, z});
                h.Frame();
                for (ParallaxLayer* layer : layers) {
                    std::vector<float> xs;
                    for (Transform* t : layer->transform().children()) xs.push_back(t->position().x);
                    std::sort(xs.begin(), xs.end());
                    for (size_t i = 1; i < xs.size(); ++i)
                        ASSERT_NEAR(xs[i] - xs[i - 1], layer->_TileWidth, 1e-3)
                            << layer->entity().name << " at camera " << x << ", " << y << ", " << z;
                }
                // The hills are strips: their pictures together span the screen's width.
                for (const char* strip : {"FarHills", "NearHills"}) {
                    std::vector<std::pair<float, float>> spans;
                    for (const SeenPicture& p : ScreenView::Look())
                        if (p.entity.rfind(strip, 0) == 0 && p.entity.size() > std::string(strip).size())
                            spans.push_back({p.left, p.right});
                    std::sort(spans.begin(), spans.end());
                    float reach = 0;
                    for (auto [l, r] : spans)
                        if (l <= reach + 1) reach = std::max(reach, r);
                    ASSERT_GE(reach, float(wide.w) - 1) << strip << " leave a gap at camera " << x << ", " << y << ", " << z;
                }
            }
        }
    }
}

}  // namespace
}  // namespace sr
