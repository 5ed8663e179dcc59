/*
 * Keeps one global clock. BeginFrame adds the frame's delta to the unscaled and scaled times and
 * to an accumulator, ConsumeFixedSteps turns the accumulator into a step count, and BeginFixedStep
 * and EndFixedStep enclose each step, in that order. Inside a step, time and deltaTime report the
 * fixed values, so the same code works in both places.
 */
#include "engine/core/Time.h"

#include <algorithm>

namespace sr {

namespace {
struct Clock {
    double time = 0, delta = 0, unscaled = 0, unscaledDelta = 0;
    double fixedTime = 0, fixedDelta = 0.02, accumulator = 0;
    double scale = 1;
    int frame = 0;
    bool inFixed = false;
};
Clock g;
}  // namespace

float Time::time() { return float(g.inFixed ? g.fixedTime : g.time); }
double Time::timeD() { return g.inFixed ? g.fixedTime : g.time; }
float Time::deltaTime() { return float(g.inFixed ? g.fixedDelta : g.delta); }
float Time::unscaledTime() { return float(g.unscaled); }
double Time::unscaledTimeD() { return g.unscaled; }
float Time::unscaledDeltaTime() { return float(g.unscaledDelta); }
float Time::realtimeSinceStartup() { return float(g.unscaled); }
float Time::fixedTime() { return float(g.fixedTime); }
float Time::fixedDeltaTime() { return float(g.fixedDelta); }
// The lower bound keeps the loop in ConsumeFixedSteps from running on a zero or negative step.
void Time::fixedDeltaTime(float v) { g.fixedDelta = std::max(0.0001f, v); }
float Time::timeScale() { return float(g.scale); }
void Time::timeScale(float v) { g.scale = std::max(0.f, v); }
int Time::frameCount() { return g.frame; }
bool Time::inFixedStep() { return g.inFixed; }

void Time::BeginFrame(double unscaledDelta) {
    // A stall (debugger, loading) must not turn into seconds of catch-up.
    unscaledDelta = std::clamp(unscaledDelta, 0.0, 1.0 / 3.0);
    g.unscaledDelta = unscaledDelta;
    g.unscaled += unscaledDelta;
    g.delta = unscaledDelta * g.scale;
    g.time += g.delta;
    g.accumulator += g.delta;
    ++g.frame;
}

// With 0.05 s accumulated and a 0.02 s step this returns 2 and leaves 0.01 s for later frames.
int Time::ConsumeFixedSteps(int maxSteps) {
    int n = 0;
    // A small tolerance keeps 1/60 s frames from alternating 1 and 0 steps by rounding.
    while (g.accumulator + 1e-9 >= g.fixedDelta && n < maxSteps) {
        g.accumulator -= g.fixedDelta;
        ++n;
    }
    // At the limit the backlog is cut to one step at most, so a slow frame does not burden the
    // following ones.
    if (n == maxSteps) g.accumulator = std::min(g.accumulator, g.fixedDelta);
    return n;
}

void Time::BeginFixedStep() {
    // Advanced before the step runs, so the step sees the time at its end.
    g.fixedTime += g.fixedDelta;
    g.inFixed = true;
}

void Time::EndFixedStep() { g.inFixed = false; }

void Time::Reset() {
    // The step length is a setting rather than clock state, so it survives the reset.
    double fixedDelta = g.fixedDelta;
    g = Clock{};
    g.fixedDelta = fixedDelta;
}

}  // namespace sr
