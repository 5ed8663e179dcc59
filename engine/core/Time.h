#pragma once
// The game clock. Game time is scaled by timeScale; at 0 fixed steps, game-time waits and
// tweens stop. With the automation option --step every frame advances by exactly that much,
// so runs do not depend on the machine's speed.
namespace sr {

class Time {
public:
    static float time();               // game time since start, scaled (inside a fixed step: fixedTime)
    static float deltaTime();          // this frame's scaled delta (inside a fixed step: fixedDeltaTime)
    static float unscaledTime();       // since start, not scaled
    static float unscaledDeltaTime();
    static float realtimeSinceStartup();  // = unscaledTime: the virtual clock when stepping
    static float fixedTime();
    static float fixedDeltaTime();
    static void fixedDeltaTime(float v);
    static float timeScale();
    static void timeScale(float v);
    static int frameCount();
    static bool inFixedStep();
    // Extra precision for schedulers and the trace.
    static double timeD();
    static double unscaledTimeD();

    // Engine use: advance the frame clock by an unscaled delta; enter and leave fixed steps.
    static void BeginFrame(double unscaledDelta);
    static void BeginFixedStep();
    static void EndFixedStep();
    static void Reset();
    // Number of fixed steps due this frame (accumulated game time / fixedDeltaTime).
    static int ConsumeFixedSteps(int maxSteps);
};

}  // namespace sr
