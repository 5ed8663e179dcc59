#pragma once
// UIEventHandler: a component that also derives from this class receives the UI events of
// its own entity as calls, beside the entity's UIEventListener events:
//
//   class DragObject : public Component, public UIEventHandler {
//   public:
//       void OnPress(bool isDown) override;
//       void OnDrag(Vec2 delta) override;
//   };
//
// UIEvents::currentTouch() and friends describe the touch while a call runs.
#include "engine/core/Math.h"

namespace sr {

class Entity;

class UIEventHandler {
public:
    virtual ~UIEventHandler() = default;
    virtual void OnClick() {}
    virtual void OnPress(bool /*isDown*/) {}
    // Pixels the finger moved since the last event (x right, y down, like touches).
    virtual void OnDrag(Vec2 /*delta*/) {}
    // A drag that started on `dragged` has moved onto this entity.
    virtual void OnDragOver(Entity* /*dragged*/) {}
};

}  // namespace sr
