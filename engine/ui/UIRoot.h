#pragma once
// UIRoot: the top of a UI tree, drawn by its own orthographic camera (a child, made when
// missing) in which one unit is one design pixel. The design screen is 1024 x 768: on
// wider screens (up to 21:9) its full height shows and the sides grow; on narrower ones its
// full width shows and the top and bottom grow. UIAnchor pins widgets to the real edges.
//
// The root's layer (normally "UI") is drawn by its camera only: the root takes it out of
// every other camera's culling mask.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sr {

class Camera;
class Document;

class UIRoot : public Component {
public:
    int32_t manualWidth = 1024;
    int32_t manualHeight = 768;
    float cameraDepth = 10;

    // The UI units the screen shows (height, then width at the screen's aspect).
    float activeHeight() const;
    float activeWidth() const;
    Camera* camera() const;
    // The first active root of the scene, or null.
    static UIRoot* Find();

    // Instantiates a template under `parent` the UI way: on the parent's layer (the whole
    // tree), local position and rotation zero, scale one. Returns the template's root.
    static Entity* AddChild(Entity& parent, const Document& templ);
    static Entity* AddChild(Entity& parent, Entity& original);

    void Awake() override;
    void Update() override;
    void Reflect(Fields& f) override;
    // Fits the camera to the screen now (done every frame).
    void Adapt();

private:
    mutable Ref<Camera> m_camera;
};

}  // namespace sr
