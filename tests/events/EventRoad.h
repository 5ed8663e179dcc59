#pragma once
// A road event's test bench: a flat road as an expedition lays it (the expedition's camera, an
// Mgr_Exp root that makes the real bus from its "bus-N" template, walls at both ends, gravity
// and one fixed step a frame), with the templates under test placed on it the way a level
// places them. The bus is driven as a child drives it, by a finger held beside it.
//
//   Place("Prefabs/Road/boost", 20);
//   ASSERT_NO_FATAL_FAILURE(Start(2));   // fails when the expedition makes no bus
//   HoldRight(4);
//   EXPECT_GT(X(), 20);
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameTest.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "game/driving/Bus.h"

namespace sr::test {

class EventRoad : public GameTest {
protected:
    // --- before Start ---
    // Open stretches of the road, (from x, to x).
    std::vector<Vec2> gaps;
    // Places a template on the road at x, as a level's entry does; `set` is the entry's
    // overrides as a JSON object ("{\"AddVectory._AddForce\": 400}").
    void Place(const std::string& templateName, float x, const std::string& name = "", const std::string& set = "");
    // The engine the road runs on (a screen's size, screenshots).
    EngineOptions options = EngineHarness::PhysicsPaced();
    // Any other scene entry, a JSON object with an id of 1000 or more.
    void Add(const std::string& entry) { m_entries.push_back(entry); }

    // Loads the road with what was placed and waits until bus-N stands settled at `x`.
    void Start(int busId = 0, float x = 0, float settle = 2);

    // --- the bus ---
    Bus& bus() const { return *m_bus; }
    float X() const;  // the bus body's world position
    float Y() const;
    float Vx() const;
    Bus::BusState State() const { return m_bus->_BusState(); }
    Bus::ControlState Control() const { return m_bus->_ControlState(); }

    // --- a finger ---
    // Puts a finger down `dx` screen pixels right of the bus (negative: left), at its height.
    void Press(float dx);
    void Lift();
    // Holds right of the bus for `seconds` (or until `until` is true), then lifts.
    template <class F>
    void HoldRight(double seconds, F until) {
        Press(kRight);
        const double end = Time::unscaledTimeD() + seconds;
        while (Time::unscaledTimeD() < end && !until()) h->Frame();
        Lift();
    }
    void HoldRight(double seconds) {
        HoldRight(seconds, [] { return false; });
    }

    static constexpr float kRight = 300;  // pixels: well clear of the bus, inside any screen
    static constexpr float kRoadStart = -40, kRoadEnd = 400;

private:
    std::vector<std::string> m_entries;
    Bus* m_bus = nullptr;
    Vec2 m_finger{};
    bool m_down = false;
};

}  // namespace sr::test
