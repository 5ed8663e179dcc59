#pragma once
// A menu scene with a UI root for the promotion tests, and taps on widgets by real touches.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <string>

#include "GameTest.h"
#include "engine/core/Scene.h"
#include "engine/net/Network.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "game/core/App.h"
#include "game/promo/AdView.h"

namespace sr::test {

class PromoTest : public GameTest {
protected:
    // `extra`: more entities for the scene (",{...}"), ids from 10; the UI root is id 2.
    void Open(const char* lang = "en", int width = 1024, int height = 768, const std::string& extra = "") {
        EngineOptions o = EngineHarness::Defaults();
        o.lang = lang;
        o.width = width;
        o.height = height;
        o.seeded = m_seeded;
        Boot(o);
        Configure();
        m_scene = std::string(R"({"entities":[
          {"id":1,"name":"Main Camera","transform":{"position":[0,0,-10]},
           "components":[{"type":"Camera","orthographic":true,"orthographicSize":3.84}]},
          {"id":2,"name":"UI Root","layer":"UI","components":[{"type":"UIRoot"}]})") + extra + "]}";
        h->LoadScene(m_scene);
    }
    // Runs once the engine is up and before the scene loads (App settings for its starts).
    virtual void Configure() {}
    std::vector<std::string> Opened() const { return h->TraceEvents("open_url"); }
    // The screen point at the middle of an entity's widget.
    Vec3 ScreenOf(Entity& e) const {
        Camera* cam = UIRoot::Find()->camera();
        Vec3 c[4];
        e.GetComponent<UIWidget>()->WorldCorners(c);
        return cam->WorldToScreenPoint((c[0] + c[2]) * 0.5f);
    }
    void Press(Entity& e) {
        Vec3 s = ScreenOf(e);
        h->Down(0, s.x, s.y);
        h->Frame();
    }
    void Release(Entity& e) {
        Vec3 s = ScreenOf(e);
        h->Up(0, s.x, s.y);
        h->Frame();
    }
    void Slide(Entity& e) {
        Vec3 s = ScreenOf(e);
        h->Move(0, s.x, s.y);
        h->Frame();
    }
    // The point is taken once: the press may destroy what was tapped.
    void Tap(Entity& e) {
        Vec3 s = ScreenOf(e);
        h->Tap({s.x, s.y});
    }
    // Frames until `done` holds, for at most `seconds` of real time (the network works in
    // real time; the frame clock does not wait for it).
    bool FramesUntil(const std::function<bool()>& done, double seconds = 5) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            h->Frame();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // The same scene again: another start of the screen.
    void Reload() { h->LoadScene(m_scene); }
    std::string m_scene;
    bool m_seeded = true;  // false: the engine's start seeds the random source as a player's run does
};

// A test of the promotion panel: the panel's shared state (the feed it read, what it showed) is
// fresh before and after, and whatever network state the test set is undone.
class PanelTest : public PromoTest {
protected:
    void SetUp() override { AdView::ResetForTests(); }
    void TearDown() override {
        Network::SetOverride(std::nullopt);
        AdView::ResetForTests();
        PromoTest::TearDown();
    }
};

}  // namespace sr::test
