#pragma once
// The gesture layer: finger-down and finger-up anywhere on the screen, and the fingers that
// are down now. Listeners are raised once per frame, at its start, before any Update.
//
// The GestureInput component is the layer's global switch: while one exists and none of
// them is enabled, no finger events are raised (the touch list stays current). With no
// GestureInput at all the layer is on.
//
// Listeners are plain callbacks: a component that adds one removes it in OnDestroy.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/input/Input.h"

namespace sr {

struct FingerEvent {
    int finger = 0;
    Vec2 position;  // pixels, origin top-left
};

class Gestures {
public:
    static Event<const FingerEvent&>& OnFingerDown();
    static Event<const FingerEvent&>& OnFingerUp();
    // Fingers on the screen now, in landing order.
    static std::vector<Touch> touches();
    static int fingerCount();
    static bool enabled();

    // --- engine use ---
    static void Dispatch();  // raises this frame's downs, then its ups
    static void Reset();     // drops every listener (tests, shutdown)
};

class GestureInput : public Component {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    bool m_counted = false;
};

}  // namespace sr
