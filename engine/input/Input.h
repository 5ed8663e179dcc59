#pragma once
// Touches and keys as game code reads them. Screen pixels, origin top-left; the mouse is
// finger 0. The engine applies the events of a frame once, at its start, so every reader in
// that frame sees the same touches:
//
//   Began       the frame a finger lands         Ended   the frame it lifts (gone the next)
//   Moved       it moved since the last frame    Stationary  it rests
//
// A finger that lands and lifts within one frame still shows Began, then Ended a frame later,
// so a quick tap is never lost.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"

namespace sr {

struct InputEvent;

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3 };

struct Touch {
    int fingerId = 0;
    Vec2 position;        // pixels, origin top-left
    Vec2 deltaPosition;   // since the last frame
    Vec2 startPosition;   // where it landed
    TouchPhase phase = TouchPhase::Began;
    float startTime = 0;  // unscaled seconds
    bool down() const { return phase != TouchPhase::Ended; }
};

class Input {
public:
    // Touches of this frame in landing order, those that lifted this frame included.
    static int touchCount();
    static const Touch& GetTouch(int index);
    static const Touch* FindTouch(int fingerId);
    static const std::vector<Touch>& touches();
    // Fingers on the screen now (not those that lifted this frame).
    static int fingersDown();

    // The primary pointer: the earliest finger still down (or the one that just lifted).
    // Only button 0 exists on a touch screen.
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();

    // The back key (Escape, Android back) went down this frame. Holding it is one press.
    static bool GetBackKey();
    static bool GetKeyDown(int sdlKeycode);
    // Any key, the back key or a finger went down this frame.
    static bool anyKeyDown();

    // --- engine use ---
    static void Queue(const InputEvent& e);
    static void BeginFrame(float unscaledTime);  // applies the queued events
    static void Reset();
};

}  // namespace sr
