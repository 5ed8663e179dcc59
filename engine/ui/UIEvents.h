#pragma once
// UIEvents: turns touches into the UI events of the entity under each finger, once a frame
// before any Update. Per finger:
//
//   lands      the object under it is pressed: OnPress(true)
//   moves      past dragThreshold pixels it drags: OnDrag(delta) to the pressed object each
//              move, OnDragOver(pressed) to each new object it slides onto
//   lifts      OnPress(false) to the pressed object; OnClick too when it lifts over that
//              same object and the touch still counts as a click
//
// A touch counts as a click unless its clickNotification is None; BasedOnDelta (set by a
// drag handler through currentTouch()) ends it once the finger has moved clickThreshold
// pixels. Drags of objects inside a UIScrollView also scroll it.
//
// The object under a finger is found by the UIEventCameras, highest depth first: deepest
// touchable widget, else the entity of a 2D collider under the finger (solid before
// trigger) on the camera's layers. A world camera needs a UIEventCamera beside its Camera
// for taps on world objects (a scene root's collider, the bus, a balloon) to arrive.
#include <functional>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Bounds.h"

namespace sr {

class Camera;
class Entity;

enum class ClickNotification : int32_t { None = 0, Always = 1, BasedOnDelta = 2 };

struct UITouch {
    int id = 0;
    Vec2 position, totalDelta;
    Ref<Entity> pressed, current;
    Ref<Camera> camera;  // the camera that found the pressed object
    bool dragStarted = false;
    ClickNotification clickNotification = ClickNotification::Always;
};

struct UIHit {
    Entity* entity = nullptr;
    Camera* camera = nullptr;
    Vec3 point;  // world
};

class UIEvents {
public:
    static inline float dragThreshold = 6;    // pixels before a press becomes a drag
    static inline float clickThreshold = 30;  // pixels a BasedOnDelta touch may move and click

    // The topmost object under a screen point; false when there is none.
    static bool Raycast(Vec2 screen, UIHit& hit);
    static Entity* ObjectUnder(Vec2 screen);

    // While an event is delivered (and until the next one): the touch, its id, the camera
    // that found the object and the world point last hit.
    static UITouch* currentTouch();
    static int currentTouchID();
    static Camera* currentCamera();
    static Vec3 lastHit();
    // What is under the current touch now.
    static Entity* hoveredObject();

    // The collider hook: the entity of the collider on `ray` among `layerMask`. The engine
    // installs the 2D physics query; tests and other worlds may replace it.
    using ColliderRaycast = std::function<bool(const Ray& ray, int32_t layerMask, Entity*& hit, Vec3& point)>;
    static void SetColliderRaycast(ColliderRaycast fn);

    // --- engine use ---
    static void Process();  // this frame's touches
    static void Reset();
};

}  // namespace sr
