/*
 * Fits an orthographic camera to a design size and gives the root's layer to it. Awake finds or
 * creates the camera and adds a UIEventCamera if it has none; Adapt then runs there and on each
 * Update, so a change of screen shape is followed. AddChild instantiates content and resets its
 * pose and layers to suit the parent.
 */
#include "engine/ui/UIRoot.h"

#include <functional>

#include "engine/app/Engine.h"
#include "engine/core/Document.h"
#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UIEventCamera.h"

namespace sr {

namespace {
float ScreenAspect() {
    const Engine& e = Engine::Get();
    return e.screenHeight() > 0 ? float(e.screenWidth()) / float(e.screenHeight()) : 4.f / 3.f;
}

void SetLayerTree(Entity& e, int layer) {
    e.layer = layer;
    for (Transform* c : e.transform().children()) SetLayerTree(c->entity(), layer);
}

void Place(Entity& e, Entity& parent) {
    SetLayerTree(e, parent.layer);
    e.transform().localPosition({0, 0, 0});
    e.transform().localEulerAngles({0, 0, 0});
    e.transform().localScale({1, 1, 1});
}
}  // namespace

float UIRoot::activeHeight() const {
    float designAspect = float(manualWidth) / float(manualHeight);
    float aspect = ScreenAspect();
    // The design area fits whole, and the spare space goes to the other axis. For a 960 by 640
    // design (1.5), a 2:1 screen gives height 640 and width 1280; a 4:3 screen gives height 720
    // and width 960.
    return aspect >= designAspect ? float(manualHeight) : float(manualWidth) / aspect;
}

float UIRoot::activeWidth() const { return activeHeight() * ScreenAspect(); }

Camera* UIRoot::camera() const {
    // Asked every frame: the camera found last time, while it is still in the tree.
    if (Camera* c = m_camera.get(); c && !c->destroyed() && c->transform().IsChildOf(transform())) return c;
    // Reached when the cached camera is gone, marked destroyed or moved out from under this root.
    Camera* c = entity().GetComponentInChildren<Camera>(true);
    m_camera = c;
    return c;
}

UIRoot* UIRoot::Find() { return Scene::Get().FindObjectOfType<UIRoot>(); }

void UIRoot::Awake() {
    if (!camera()) {
        Entity* cam = Entity::Create("Camera", &entity());
        cam->layer = entity().layer;
        cam->transform().localPosition({0, 0, -1000});
        auto* c = cam->AddComponent<Camera>();
        c->orthographic = true;
        c->nearClipPlane = 1;
        c->farClipPlane = 2000;
        c->clearFlags = Camera::ClearFlags::Depth;
        c->depth = cameraDepth;
    }
    if (Camera* c = camera(); c && !c->GetComponent<UIEventCamera>()) c->entity().AddComponent<UIEventCamera>();
    Adapt();
}

void UIRoot::Update() { Adapt(); }

void UIRoot::Adapt() {
    Camera* cam = camera();
    if (!cam) return;
    cam->orthographic = true;
    // The orthographic size is half the view's height, so one world unit equals one design unit
    // while the root is unscaled.
    cam->orthographicSize = activeHeight() / 2;
    int layer = entity().layer;
    cam->cullingMask = int32_t(1u << layer);
    if (layer == 0) return;  // a root left on "Default" shares it with the world
    // Other cameras lose this layer so that they do not draw the UI a second time. Cameras below
    // this root keep theirs.
    for (Camera* other : RenderSystem::cameras())
        if (other != cam && other->isActiveAndEnabled() && !other->entity().destroying() &&
            !other->transform().IsChildOf(transform()) && other->SeesLayer(layer))
            other->cullingMask = int32_t(uint32_t(other->cullingMask) & ~(1u << layer));
}

Entity* UIRoot::AddChild(Entity& parent, const Document& templ) {
    InstantiateOptions o;
    o.parent = &parent;
    std::vector<Entity*> roots = Instantiate(templ, o);
    // Each root of the template is placed, but the caller gets just the first, or null when the
    // template produced none.
    for (Entity* e : roots) Place(*e, parent);
    return roots.empty() ? nullptr : roots.front();
}

Entity* UIRoot::AddChild(Entity& parent, Entity& original) {
    Entity* e = Instantiate(original, &parent);
    if (e) Place(*e, parent);
    return e;
}

void UIRoot::Reflect(Fields& f) {
    f("manualWidth", manualWidth);
    f("manualHeight", manualHeight);
    f("cameraDepth", cameraDepth);
}

SR_COMPONENT(UIRoot);

}  // namespace sr
