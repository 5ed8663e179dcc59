#pragma once
// Whole headless frames of an expedition with every bus placed at one x: the heap allocations
// a frame makes once warm. Include it where the program counts allocations (CountingNew.h).
#include <string>

#include "CountingNew.h"
#include "EngineHarness.h"
#include "engine/core/Scene.h"
#include "game/core/App.h"

namespace sr::bench {

// `warm` seconds after loading (the bus on its wheels, every picture seen), the allocations
// per frame over `frames` frames.
inline double AllocsPerFrameStandingAt(const std::string& scene, float x, double warm, int frames = 600) {
    App::ResetForTests();
    EngineOptions o = EngineHarness::Defaults();
    const std::string pos = "[" + std::to_string(x) + ",1.7,0]";
    std::string list = "[";
    for (int i = 0; i < 6; ++i) list += (i ? "," : "") + pos;
    o.sets = {{"Mgr_Exp._BusInitPos", list + "]"}};
    double perFrame = 0;
    {
        EngineHarness h(o);
        Scene::Get().LoadScene(scene);
        h.Seconds(warm);
        const uint64_t before = g_allocations.load();
        h.Frames(frames);
        perFrame = double(g_allocations.load() - before) / frames;
    }
    App::ResetForTests();
    return perFrame;
}

}  // namespace sr::bench
