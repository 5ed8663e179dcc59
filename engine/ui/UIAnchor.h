#pragma once
// UIAnchor: keeps its entity at a side, a corner or the centre of what a camera shows, so
// buttons stay at the screen's edges from 4:3 to 21:9. The camera is uiCamera, or else the
// highest camera that draws the entity's layer. Placed at start and after every Update in which
// something it depends on moved or changed (the camera, the screen, the entity or its parents).
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"

namespace sr {

class Camera;

class UIAnchor : public Component {
public:
    enum class Side : int32_t { BottomLeft = 0, Left, TopLeft, Top, TopRight, Right, BottomRight, Bottom, Center };

    Side side = Side::Center;
    Vec2 relativeOffset;  // in fractions of the view
    Vec2 pixelOffset;     // in the parent's units (design pixels under a UIRoot), x right, y up
    Ref<Camera> uiCamera;
    bool runOnlyOnce = false;

    Camera* ResolveCamera() const;
    // Places the entity now.
    void Apply();

    void Start() override;
    void LateUpdate() override;
    void Reflect(Fields& f) override;

private:
    // What the last placement was made from; the same again places the entity where it is.
    struct Placement {
        ObjectId camera;
        uint64_t cameraPose = 0, pose = 0;
        bool orthographic = false;
        float size = 0, fieldOfView = 0, rect[4] = {};
        int screenW = 0, screenH = 0;
        Side side = Side::Center;
        Vec2 relativeOffset, pixelOffset;
        bool operator==(const Placement&) const = default;
    };
    Placement Current(const Camera& cam) const;
    bool m_done = false;
    Placement m_placed;
};

}  // namespace sr

SR_ENUM_NAMES(sr::UIAnchor::Side, {0, "BottomLeft"}, {1, "Left"}, {2, "TopLeft"}, {3, "Top"}, {4, "TopRight"},
              {5, "Right"}, {6, "BottomRight"}, {7, "Bottom"}, {8, "Center"});
