#pragma once
// A menu scene with a UI root for the promotion tests, and taps on widgets by real touches.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "EngineHarness.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/ui/UIRoot.h"
#include "engine/ui/UIWidget.h"
#include "game/core/App.h"

namespace sr::test {

class PromoTest : public ::testing::Test {
protected:
    void Open(const char* lang = "en", int width = 1024, int height = 768) {
        App::ResetForTests();
        EngineOptions o = EngineHarness::Defaults();
        o.lang = lang;
        o.width = width;
        o.height = height;
        h = std::make_unique<EngineHarness>(o);
        h->LoadScene(R"({"entities":[
          {"id":1,"name":"Main Camera","transform":{"position":[0,0,-10]},
           "components":[{"type":"Camera","orthographic":true,"orthographicSize":3.84}]},
          {"id":2,"name":"UI Root","layer":"UI","components":[{"type":"UIRoot"}]}]})");
    }
    void TearDown() override {
        h.reset();
        App::ResetForTests();
    }
    size_t Sounds(std::string_view clip) const {
        size_t n = 0;
        for (auto& l : h->TraceEvents("sound"))
            if (l.find("\"" + std::string(clip) + "\"") != std::string::npos) ++n;
        return n;
    }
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
    void Tap(Entity& e) {
        Press(e);
        Release(e);
    }
    std::unique_ptr<EngineHarness> h;
};

}  // namespace sr::test
