#pragma once
// Whole headless frames of an expedition with every bus placed at one x: the heap allocations
// a frame makes once warm. Include it where the program counts allocations (CountingNew.h).
#include <functional>
#include <string>

#include "CountingNew.h"
#include "EngineHarness.h"
#include "engine/core/Scene.h"
#include "game/core/App.h"

namespace sr::bench {

// The engine's options with every bus starting at (x, y).
inline EngineOptions StandingAt(float x, float y = 1.7f) {
    EngineOptions o = EngineHarness::Defaults();
    const std::string pos = "[" + std::to_string(x) + "," + std::to_string(y) + ",0]";
    std::string list = "[";
    for (int i = 0; i < 6; ++i) list += (i ? "," : "") + pos;
    o.sets = {{"Mgr_Exp._BusInitPos", list + "]"}};
    return o;
}

// `warm` seconds after loading (the bus on its wheels, every picture seen), the allocations
// per frame over `frames` frames. The bus stands at y where the road is not at 0 there;
// `onWarm` and `onDone` look at the scene before and after the counted frames.
inline double AllocsPerFrameStandingAt(const std::string& scene, float x, double warm, int frames = 600, float y = 1.7f,
                                       const std::function<void()>& onWarm = {},
                                       const std::function<void()>& onDone = {}) {
    App::ResetForTests();
    double perFrame = 0;
    {
        EngineHarness h(StandingAt(x, y));
        Scene::Get().LoadScene(scene);
        h.Seconds(warm);
        if (onWarm) onWarm();
        const uint64_t before = g_allocations.load();
        h.Frames(frames);
        perFrame = double(g_allocations.load() - before) / frames;
        if (onDone) onDone();
    }
    App::ResetForTests();
    return perFrame;
}

}  // namespace sr::bench
