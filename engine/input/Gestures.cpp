/*
 * Turns the touch phases of the current frame into finger-down and finger-up events. Dispatch
 * reads the list that Input::BeginFrame has just updated, so it must run after it. The
 * GestureInput components only maintain two counts, from which enabled() decides whether events go
 * out.
 */
#include "engine/input/Gestures.h"

#include <algorithm>

namespace sr {

namespace {
struct State {
    Event<const FingerEvent&> down, up;
    int registered = 0;  // GestureInput components alive
    int live = 0;        // of those, enabled and active
};
State& S() {
    static State s;
    return s;
}
}  // namespace

Event<const FingerEvent&>& Gestures::OnFingerDown() { return S().down; }
Event<const FingerEvent&>& Gestures::OnFingerUp() { return S().up; }

std::vector<Touch> Gestures::touches() {
    std::vector<Touch> out;
    for (const Touch& t : Input::touches())
        if (t.down()) out.push_back(t);
    return out;
}

int Gestures::fingerCount() { return Input::fingersDown(); }

// Two components registered and none live means off; one live is enough for on.
bool Gestures::enabled() { return S().registered == 0 || S().live > 0; }

void Gestures::Dispatch() {
    if (!enabled()) return;
    // Copies: a listener may lift or add listeners, or the touch list may be read anew.
    std::vector<Touch> now = Input::touches();
    for (const Touch& t : now)
        if (t.phase == TouchPhase::Began) S().down.Invoke(FingerEvent{t.fingerId, t.position});
    for (const Touch& t : now)
        if (t.phase == TouchPhase::Ended) S().up.Invoke(FingerEvent{t.fingerId, t.position});
}

void Gestures::Reset() {
    S().down.Clear();
    S().up.Clear();
    // Components may outlive this reset, which is why their later decrements stop at 0.
    S().registered = S().live = 0;
}

void GestureInput::Awake() {
    // Lets OnDestroy take back only what this component added.
    m_counted = true;
    ++S().registered;
}
void GestureInput::OnEnable() { ++S().live; }
void GestureInput::OnDisable() { S().live = std::max(0, S().live - 1); }
void GestureInput::OnDestroy() {
    if (m_counted) S().registered = std::max(0, S().registered - 1);
    m_counted = false;
}

SR_COMPONENT(GestureInput);

}  // namespace sr
