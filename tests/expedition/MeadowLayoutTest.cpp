// The meadow places its road kit from templates: built, it is the level it was when every
// group was written out in full (kept as the benchmark's fixture), entity for entity.
#include <gtest/gtest.h>

#include "EngineHarness.h"
#include "engine/automation/ScreenView.h"
#include "engine/core/Document.h"
#include "engine/core/Json.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "game/driving/Road.h"

namespace sr {
namespace {

// The whole document built (asleep) under one holder, as data: positions, components, fields,
// references as positions in the tree.
Value Built(const Document& doc) {
    Entity* holder = Entity::Create("holder");
    InstantiateOptions o;
    o.parent = holder;
    o.activate = false;
    int errors = 0;
    o.errors = &errors;
    Instantiate(doc, o);
    EXPECT_EQ(errors, 0) << doc.source;
    Value tree = Capture(*holder);
    DestroyImmediate(holder);
    return tree;
}

TEST(MeadowLayout, TheTemplatedMeadowBuildsTheSameTreeAsTheFlatOne) {
    EngineHarness h;
    auto flat = Document::FromFile(SR_SOURCE_DIR "/bench/fixtures/exp_meadow_flat.json");
    auto placed = Document::FromFile(Resources::sceneDir() + "/exp_meadow.json");
    ASSERT_TRUE(flat && placed);
    // The new form really places its groups.
    std::string text = ToJson(placed->root);
    for (const char* t : {"Prefabs/Road/boost", "Prefabs/Road/station", "Prefabs/Road/gate", "Prefabs/Road/lollipop"})
        EXPECT_NE(text.find(t), std::string::npos) << t;
    const Value a = Built(*flat), b = Built(*placed);
    const Value& ea = *a.Find("entities");
    const Value& eb = *b.Find("entities");
    ASSERT_EQ(ea.Size(), eb.Size());
    EXPECT_GT(ea.Size(), 90u);
    for (size_t i = 0; i < ea.Size(); ++i)
        ASSERT_EQ(ToJson(ea[i]), ToJson(eb[i])) << "entity " << i << " (" << ea[i].Find("name")->AsString() << ")";
}

TEST(MeadowLayout, OnRoadStandsOnTheDrawnRoadBeforeAndAfterItIsBuilt) {
    EngineHarness h;
    auto roots = h.Spawn(R"({"entities":[
      {"name":"Pad","template":"Prefabs/Road/boost","at":{"x":15,"onRoad":true}},
      {"name":"Road","tag":"Land","transform":{"position":[2,1,0]},
       "components":[{"type":"Road","_Points":[[-20,0],[0,0],[10,2],[20,0],[40,0]]}]}]})");
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0) << h.log().back().text;
    Road* road = Scene::Get().Find("Road")->GetComponent<Road>();
    Entity* pad = Scene::Get().Find("Pad");
    ASSERT_TRUE(road && pad);
    const Vec3 at = pad->transform().position();
    EXPECT_FLOAT_EQ(at.x, 15);
    EXPECT_NEAR(at.y, road->HeightAt(15 - 2) + 1, 1e-4);  // the road's own space is moved by (2, 1)
    EXPECT_GT(at.y, 1.5f);
}

TEST(MeadowLayout, WatchesAndTheScreenNameInstancePartsByPath) {
    EngineOptions o = EngineHarness::Defaults();
    o.watches = {"TweenRotation.duration"};
    EngineHarness h(o);
    h.LoadScene(R"({"entities": [
      {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
       "components": [{"type": "Camera", "orthographic": true, "orthographicSize": 3.84}]},
      {"template": "Prefabs/Road/station", "name": "Station2", "at": {"x": -1, "y": -1}, "set": {"SlowDown._StationID": 2}}]})");
    h.Frames(2);
    bool seen = false;
    for (const SeenPicture& p : ScreenView::Look()) seen = seen || (p.picture == "meadow/bus_stop" && p.entity == "Station2/BusStopSign");
    EXPECT_TRUE(seen);
    auto w = h.TraceEvents("watch");
    ASSERT_FALSE(w.empty());
    EXPECT_NE(w[0].find(R"("entity":"Station2/BusStopSign")"), std::string::npos) << w[0];
}

}  // namespace
}  // namespace sr
