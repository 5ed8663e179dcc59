/*
 * Builds a flat road scene as JSON text and drives the expedition's own bus on it with a simulated
 * finger. Placed templates and added entries collect in a list; starting boots the engine, writes
 * the gaps and that list into the scene, loads it and waits for the bus. The position, speed and
 * finger methods all use that bus, so they need a successful start first. A start does not clear
 * the list or the gaps, so a second one in the same test loads them again.
 */
#include "EventRoad.h"

#include "engine/core/Scene.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/core/App.h"
#include "game/core/MgrData.h"
#include "game/driving/Mgr_Exp.h"

namespace sr::test {

namespace {
std::string Num(float v) { return std::to_string(v); }
std::string Pair(Vec2 v) { return "[" + Num(v.x) + ", " + Num(v.y) + "]"; }
}  // namespace

void EventRoad::Place(const std::string& templateName, float x, const std::string& name, const std::string& set) {
    std::string e = R"({"template": ")" + templateName + R"(", "at": {"x": )" + Num(x) + R"(, "onRoad": true})";
    if (!name.empty()) e += R"(, "name": ")" + name + R"(")";
    if (!set.empty()) e += R"(, "set": )" + set;
    m_entries.push_back(e + "}");
}

void EventRoad::Start(int busId, float x, float settle) {
    Boot(options);
    // Must come before the scene loads, since its Mgr_Exp makes the bus.
    App::MgrData()._Bus = BusData(busId);
    std::string gapList;
    for (const Vec2& g : gaps) gapList += (gapList.empty() ? "" : ", ") + Pair(g);
    std::string start;
    for (int i = 0; i < 6; ++i) start += std::string(i ? ", " : "") + "[" + Num(x) + ", 1.7, 0]";
    // The walls are 2 wide and centred 1 inside the road's ends, so on a road from -40 to 400 they
    // fill -40 to -38 and 398 to 400.
    std::string doc = R"({ "entities": [
  {"id": 1, "name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 2, -10]},
   "components": [{"type": "Camera", "orthographic": false, "fieldOfView": 42, "nearClipPlane": 0.3, "farClipPlane": 200},
                  {"type": "UIEventCamera"},
                  {"type": "CameraFollow", "_XOffset": 2.4, "_YOffset": 1.1, "_MinXAndY": [-46, -50], "_MaxXAndY": [406, 80]}]},
  {"id": 3, "name": "Mgr_Exp", "components": [{"type": "Mgr_Exp", "_BusPos": {"ref": 4}, "_BusInitPos": [)" +
                      start + R"(], "_ViewOffestY": [0.9, 0.9, 0.9, 0.9, 0.9, 0.9]}]},
  {"id": 4, "name": "BusPos", "components": []},
  {"id": 100, "name": "Road", "tag": "Land", "components": [{"type": "Road", "_Points": [[)" +
                      Num(kRoadStart) + R"(, 0], [)" + Num(kRoadEnd) + R"(, 0]], "_Bottom": -30, "_Gaps": [)" + gapList + R"(]}]},
  {"id": 101, "name": "StartWall", "tag": "Land", "transform": {"position": [)" +
                      Num(kRoadStart + 1) + R"(, 8, 0]}, "components": [{"type": "BoxCollider2D", "size": [2, 20]}]},
  {"id": 102, "name": "EndWall", "tag": "Land", "transform": {"position": [)" +
                      Num(kRoadEnd - 1) + R"(, 8, 0]}, "components": [{"type": "BoxCollider2D", "size": [2, 20]}]})";
    for (const std::string& e : m_entries) doc += ",\n  " + e;
    doc += "\n] }";
    h->LoadScene(doc);
    for (int i = 0; i < 120 && !Mgr_Exp::SceneBus(); ++i) h->Frame();
    m_bus = Mgr_Exp::SceneBus();
    // A failure here returns from Start only; without ASSERT_NO_FATAL_FAILURE the test would go on
    // with a null bus.
    ASSERT_NE(m_bus, nullptr) << "the expedition made no bus";
    h->Seconds(settle);
}

float EventRoad::X() const { return m_bus->body()->position().x; }
float EventRoad::Y() const { return m_bus->body()->position().y; }
float EventRoad::Vx() const { return m_bus->body()->velocity().x; }

void EventRoad::Press(float dx) {
    if (m_down) Lift();
    // Worked out once per press and kept, because Lift must release the finger at the same point.
    m_finger = ScreenOf(m_bus->body()->transform().position()) + Vec2{dx, 0};
    h->Down(0, m_finger.x, m_finger.y);
    m_down = true;
}

void EventRoad::Lift() {
    if (!m_down) return;
    h->Up(0, m_finger.x, m_finger.y);
    m_down = false;
    h->Frame();
}

}  // namespace sr::test
