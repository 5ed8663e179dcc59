/*
 * Moves an entity to a point of a camera's view, and again when an input of that placement
 * differs. Apply computes the position and stores a snapshot of its inputs; LateUpdate compares a
 * new snapshot with it.
 */
#include "engine/ui/UIAnchor.h"

#include "engine/app/Engine.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"

namespace sr {

Camera* UIAnchor::ResolveCamera() const {
    if (Camera* c = uiCamera.get()) return c;
    thread_local std::vector<Camera*> cams;
    Camera::allCameras(cams);
    Camera* best = nullptr;
    for (Camera* c : cams)
        if (c->SeesLayer(entity().layer)) best = c;  // by depth: the last is drawn on top
    return best;
}

UIAnchor::Placement UIAnchor::Current(const Camera& cam) const {
    const Engine& engine = Engine::Get();
    return {cam.Id(), cam.transform().version(), transform().version(), cam.orthographic, cam.orthographicSize,
            cam.fieldOfView, {cam.rectX, cam.rectY, cam.rectW, cam.rectH}, engine.screenWidth(), engine.screenHeight(),
            side, relativeOffset, pixelOffset};
}

void UIAnchor::Apply() {
    Camera* cam = ResolveCamera();
    if (!cam) return;
    Vec2 v{0.5f, 0.5f};
    switch (side) {
        case Side::BottomLeft: v = {0, 0}; break;
        case Side::Left: v = {0, 0.5f}; break;
        case Side::TopLeft: v = {0, 1}; break;
        case Side::Top: v = {0.5f, 1}; break;
        case Side::TopRight: v = {1, 1}; break;
        case Side::Right: v = {1, 0.5f}; break;
        case Side::BottomRight: v = {1, 0}; break;
        case Side::Bottom: v = {0.5f, 0}; break;
        case Side::Center: break;
    }
    v += relativeOffset;
    Transform& t = transform();
    // The entity's present distance along the camera's forward axis is passed back as the depth,
    // so anchoring moves it across the view only.
    float dist = Vec3::Dot(t.position() - cam->transform().position(), cam->transform().forward());
    t.position(cam->ViewportToWorldPoint({v.x, v.y, dist}));
    // Added in local space to the position just computed, so the offset counts in the parent's
    // units and does not accumulate over repeated calls.
    if (pixelOffset.x != 0 || pixelOffset.y != 0) {
        Vec3 p = t.localPosition();
        t.localPosition({p.x + pixelOffset.x, p.y + pixelOffset.y, p.z});
    }
    m_done = true;
    // Taken after the move because it holds this transform's own version; an earlier snapshot
    // would differ next frame and place again.
    m_placed = Current(*cam);
}

void UIAnchor::Start() { Apply(); }

void UIAnchor::LateUpdate() {
    // m_done stays false until a camera is found, so a one-time anchor keeps trying until then.
    if (runOnlyOnce && m_done) return;
    // Placing again when nothing moved would only mark the whole subtree changed.
    if (Camera* cam = ResolveCamera(); cam && m_done && Current(*cam) == m_placed) return;
    Apply();
}

void UIAnchor::Reflect(Fields& f) {
    f("side", side);
    f("relativeOffset", relativeOffset);
    f("pixelOffset", pixelOffset);
    f("uiCamera", uiCamera);
    f("runOnlyOnce", runOnlyOnce);
}

SR_COMPONENT(UIAnchor);

}  // namespace sr
