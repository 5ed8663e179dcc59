#include "engine/input/Input.h"

#include <algorithm>
#include <deque>

#include "engine/app/EngineSystem.h"
#include "engine/core/Time.h"
#include "engine/input/Gestures.h"

namespace sr {

namespace {

struct State {
    std::vector<Touch> touches;
    std::deque<InputEvent> queue;
    bool back = false;
    std::vector<int> keys;
    int primary = -1;  // finger id of the primary pointer
    Vec2 mouse;
};
State g;

Touch* Find(int id) {
    for (auto& t : g.touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

const Touch* Primary() {
    return g.primary >= 0 ? Find(g.primary) : nullptr;
}

}  // namespace

int Input::touchCount() { return int(g.touches.size()); }
const Touch& Input::GetTouch(int index) { return g.touches.at(size_t(index)); }
const Touch* Input::FindTouch(int fingerId) { return Find(fingerId); }
const std::vector<Touch>& Input::touches() { return g.touches; }
int Input::fingersDown() {
    return int(std::count_if(g.touches.begin(), g.touches.end(), [](const Touch& t) { return t.down(); }));
}

bool Input::GetMouseButtonDown(int button) {
    const Touch* p = Primary();
    return button == 0 && p && p->phase == TouchPhase::Began;
}
bool Input::GetMouseButton(int button) {
    const Touch* p = Primary();
    return button == 0 && p && p->down();
}
bool Input::GetMouseButtonUp(int button) {
    const Touch* p = Primary();
    return button == 0 && p && p->phase == TouchPhase::Ended;
}
Vec2 Input::mousePosition() { return g.mouse; }

bool Input::GetBackKey() { return g.back; }
bool Input::GetKeyDown(int key) { return std::find(g.keys.begin(), g.keys.end(), key) != g.keys.end(); }
bool Input::anyKeyDown() {
    return g.back || !g.keys.empty() ||
           std::any_of(g.touches.begin(), g.touches.end(), [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

void Input::Queue(const InputEvent& e) { g.queue.push_back(e); }

namespace {
// The primary pointer stays the same finger until it lifts; then the earliest other one.
void RefreshPrimary() {
    if (!Primary()) {
        g.primary = -1;
        for (auto& t : g.touches)
            if (t.down()) { g.primary = t.fingerId; break; }
    }
    if (const Touch* p = Primary()) g.mouse = p->position;
}
}  // namespace

void Input::BeginFrame(float now) {
    // Lifted fingers leave; the rest rest until an event says otherwise.
    std::erase_if(g.touches, [](const Touch& t) { return t.phase == TouchPhase::Ended; });
    for (auto& t : g.touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {};
    }
    g.back = false;
    g.keys.clear();

    // Each finger changes phase at most once a frame (lands or lifts); the events after
    // such a change wait for the next frame, in order, so taps within one frame survive.
    if (g.queue.empty()) {
        // Nothing came in: no change to sort out (and no lists to make for it).
        RefreshPrimary();
        return;
    }
    std::vector<int> changed, deferred;
    std::deque<InputEvent> later;
    auto contains = [](const std::vector<int>& v, int id) { return std::find(v.begin(), v.end(), id) != v.end(); };
    while (!g.queue.empty()) {
        InputEvent e = g.queue.front();
        g.queue.pop_front();
        using T = InputEvent::Type;
        if (e.type == T::Back) { g.back = true; continue; }
        if (e.type == T::Key) { g.keys.push_back(e.key); continue; }
        if (contains(deferred, e.id)) { later.push_back(e); continue; }
        Vec2 pos{e.x, e.y};
        Touch* t = Find(e.id);
        switch (e.type) {
            case T::Down:
                if (t && t->phase == TouchPhase::Ended) {  // lifted this frame: land again next frame
                    deferred.push_back(e.id);
                    later.push_back(e);
                } else if (t) {  // a second landing without a lift: treat as movement
                    t->deltaPosition += pos - t->position;
                    t->position = pos;
                    if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                } else {
                    Touch n;
                    n.fingerId = e.id;
                    n.position = n.startPosition = pos;
                    n.phase = TouchPhase::Began;
                    n.startTime = now;
                    g.touches.push_back(n);
                    changed.push_back(e.id);
                }
                break;
            case T::Move:
                if (!t || t->phase == TouchPhase::Ended) break;  // hover without a press
                t->deltaPosition += pos - t->position;
                t->position = pos;
                if (t->phase == TouchPhase::Stationary) t->phase = TouchPhase::Moved;
                break;
            case T::Up:
                if (!t || t->phase == TouchPhase::Ended) break;
                if (contains(changed, e.id) && t->phase == TouchPhase::Began) {
                    deferred.push_back(e.id);
                    later.push_back(e);
                    break;
                }
                t->deltaPosition += pos - t->position;
                t->position = pos;
                t->phase = TouchPhase::Ended;
                changed.push_back(e.id);
                break;
            default: break;
        }
    }
    g.queue = std::move(later);
    RefreshPrimary();
}

void Input::Reset() { g = State{}; }

namespace {
// The engine's doorway for touches and keys from the window and the automation script.
class InputSystem final : public EngineSystem {
public:
    const char* name() const override { return "input"; }
    int order() const override { return -100; }
    void OnInput(const InputEvent& e) override { Input::Queue(e); }
    void BeginFrame() override {
        Input::BeginFrame(Time::unscaledTime());
        Gestures::Dispatch();
    }
    void Shutdown() override {
        Input::Reset();
        Gestures::Reset();
    }
};
}  // namespace
SR_ENGINE_SYSTEM(InputSystem);

}  // namespace sr

