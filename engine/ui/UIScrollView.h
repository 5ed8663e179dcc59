#pragma once
// UIScrollView: a column or row of widgets (the entity's children) that the finger drags
// and flicks. Drags that start on anything below the view scroll it; the view glides on
// after a flick and springs back when pulled past its content's ends. Widgets below it are
// cut to its clip area, which stays where the view started while the content moves.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sr {

class Camera;
class UIWidget;

class UIScrollView : public Component {
public:
    enum class Movement : int32_t { Horizontal = 0, Vertical = 1, Unrestricted = 2 };

    Movement movement = Movement::Vertical;
    bool clipping = true;
    // The clip area in the parent's units, relative to where the view started.
    Vec2 clipCenter{0, 0};
    Vec2 clipSize{1024, 768};
    float momentumDamping = 6;  // per second; higher stops a flick sooner

    // Engine use (UIEvents): a drag of something below the view, in screen pixels.
    void Drag(Vec2 deltaPixels, Camera* camera);
    void Release();

    // The clip area as world corners (bottom-left, top-right) and a test against it.
    void ClipWorld(Vec3& lo, Vec3& hi) const;
    bool ClipContains(Vec3 world) const;
    // The move (parent's units) that brings content pulled past its ends back into the clip area.
    Vec2 Overshoot() const;
    // Drops any glide and spring and puts the content back at its start.
    void ResetPosition();

    void Awake() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    Vec2 Mask(Vec2 v) const;
    bool ContentRect(Vec2& lo, Vec2& hi) const;  // parent units
    // The widgets below the view, found again only when the scene's structure changed.
    const std::vector<Ref<UIWidget>>& Content() const;
    mutable std::vector<Ref<UIWidget>> m_content;
    mutable uint64_t m_contentStructure = 0;
    Vec3 m_origin;
    Vec2 m_velocity;
    bool m_dragging = false;
    int m_dragFrame = -1;
};

}  // namespace sr

#include "engine/core/Fields.h"
SR_ENUM_NAMES(sr::UIScrollView::Movement, {0, "Horizontal"}, {1, "Vertical"}, {2, "Unrestricted"});
