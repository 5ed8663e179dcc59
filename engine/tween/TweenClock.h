#pragma once
// The one timing core of every tween (the UI tween components and the tween library): a
// linear progress 0..1 driven by seconds, with a start delay, a direction and a loop style.
//
// A tween started (Restart, Hold) in frame f shows its start value in f and first advances
// in f + 1, whatever the order of the components' Updates.
#include <cstdint>

namespace sr {

enum class TweenStyle : int32_t { Once = 0, Loop = 1, PingPong = 2 };

class TweenClock {
public:
    float duration = 1;  // seconds for 0 -> 1
    float delay = 0;     // seconds before the first advance of a restart
    TweenStyle style = TweenStyle::Once;

    // Back to the start of `forward`'s direction (0 forward, 1 backward), delay pending.
    void Restart(bool forward);
    // Keeps the progress and the pending delay; changes only the direction.
    void SetDirection(bool forward) { m_dir = forward ? 1 : -1; }
    // Skips advancing in the current frame.
    void Hold();
    // Advances by dt seconds; true once a Once clock has reached its end.
    bool Advance(float dt);

    float factor() const { return float(m_factor); }
    void factor(float f) { m_factor = f; }
    bool forward() const { return m_dir > 0; }
    bool delaying() const { return m_delayLeft > 0; }

private:
    double m_factor = 0;
    double m_delayLeft = 0;
    int m_dir = 1;
    int m_holdFrame = -1;
};

}  // namespace sr
