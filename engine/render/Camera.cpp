/*
 * Turns a camera's settings and pose into a pixel viewport, point conversions, rays and a culling
 * volume. PixelRect gives the aspect, HalfExtents turns that into the view's half size, and
 * frustum caches this with the inverted pose. Projection and Sees read the cache, while the way
 * back from the screen uses the transform directly. Cameras enter the RenderSystem's list when
 * enabled, and main and allCameras pick the usable ones from it.
 */
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/app/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/render/RenderSystem.h"

// The numbers must stay equal to the values of ClearFlags in the header.
SR_ENUM_NAMES(sr::Camera::ClearFlags, {0, "SolidColor"}, {1, "Depth"}, {2, "Nothing"});

namespace sr {

SR_COMPONENT(Camera);

Camera::Camera() = default;
// This class leaves the list only here, not when disabled, which is why main and allCameras test
// each camera's state.
Camera::~Camera() { RenderSystem::Unregister(*this); }

void Camera::Reflect(Fields& f) {
    f("orthographic", orthographic);
    f("orthographicSize", orthographicSize);
    f("fieldOfView", fieldOfView);
    f("nearClipPlane", nearClipPlane);
    f("farClipPlane", farClipPlane);
    f("depth", depth);
    f("cullingMask", cullingMask);
    f("clearFlags", clearFlags);
    f("backgroundColor", backgroundColor);
    f("rectX", rectX);
    f("rectY", rectY);
    f("rectW", rectW);
    f("rectH", rectH);
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    allCameras(out);
    return out;
}

void Camera::allCameras(std::vector<Camera*>& out) {
    out.clear();
    for (Camera* c : RenderSystem::cameras())
        if (c->isActiveAndEnabled() && !c->entity().destroying()) out.push_back(c);
    // By depth, equals in the order they were made: an insertion sort of a handful, which
    // (unlike stable_sort) needs no buffer every frame.
    for (size_t i = 1; i < out.size(); ++i)
        for (size_t j = i; j > 0 && out[j]->depth < out[j - 1]->depth; --j) std::swap(out[j], out[j - 1]);
}

// A tagged camera wins at once, even after untagged ones; the first usable camera is only
// remembered in case no tag turns up.
Camera* Camera::main() {
    Camera* first = nullptr;
    for (Camera* c : RenderSystem::cameras()) {
        if (!c->isActiveAndEnabled() || c->entity().destroying()) continue;
        if (c->entity().CompareTag("MainCamera")) return c;
        if (!first) first = c;
    }
    return first;
}

// rectY counts from the bottom and pixels from the top, hence the flip: on a screen 1000 high,
// rectY 0.5 with rectH 0.5 gives y 0. Width and height are at least 1, so aspect and the screen
// conversions never divide by zero.
void Camera::PixelRect(int& x, int& y, int& w, int& h) const {
    const int sw = Engine::Get().screenWidth(), sh = Engine::Get().screenHeight();
    x = int(std::lround(rectX * float(sw)));
    w = std::max(1, int(std::lround(rectW * float(sw))));
    h = std::max(1, int(std::lround(rectH * float(sh))));
    y = int(std::lround((1.f - rectY - rectH) * float(sh)));
}

int Camera::pixelWidth() const { int x, y, w, h; PixelRect(x, y, w, h); return w; }
int Camera::pixelHeight() const { int x, y, w, h; PixelRect(x, y, w, h); return h; }
float Camera::aspect() const { int x, y, w, h; PixelRect(x, y, w, h); return float(w) / float(h); }

// In perspective these are tangents, to be multiplied by the distance. A field of view of 60 gives
// halfH tan 30 = 0.577, and an aspect of 2 then gives halfW 1.155.
void Camera::HalfExtents(float& halfW, float& halfH) const {
    halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * kDeg2Rad);
    halfW = halfH * aspect();
}

Mat4 Camera::worldToCameraMatrix() const { return frustum().view; }

// Perspective divides by the distance: view point (1, 0, 4) with halfW 0.5 gives x = 0.5 + 1 / 4 /
// 0.5 * 0.5 = 0.75. A z next to 0 is replaced to avoid dividing by zero. The returned z keeps its
// sign, so callers can tell points behind the camera, whose x and y come out mirrored.
Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
    const Frustum& f = frustum();
    Vec3 p = f.view.MultiplyPoint3x4(world);
    float d = orthographic ? 1.f : (std::fabs(p.z) > 1e-6f ? p.z : 1e-6f);
    return {0.5f + p.x / d / f.halfW * 0.5f, 0.5f + p.y / d / f.halfH * 0.5f, p.z};
}

// Undoes WorldToViewportPoint: x 0.75 at z 4 with halfW 0.5 gives 0.25 * 2 * 0.5 * 4 = 1. In
// perspective z must be the real distance, as z 0 puts every point at the camera.
Vec3 Camera::ViewportToWorldPoint(Vec3 vp) const {
    float hw, hh;
    HalfExtents(hw, hh);
    float d = orthographic ? 1.f : vp.z;
    Vec3 local{(vp.x - 0.5f) * 2.f * hw * d, (vp.y - 0.5f) * 2.f * hh * d, vp.z};
    const Transform& t = transform();
    return t.position() + t.rotation() * local;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
    int x, y, w, h;
    PixelRect(x, y, w, h);
    Vec3 vp = WorldToViewportPoint(world);
    return {float(x) + vp.x * float(w), float(y) + (1.f - vp.y) * float(h), vp.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
    int x, y, w, h;
    PixelRect(x, y, w, h);
    return ViewportToWorldPoint({(screen.x - float(x)) / float(w), 1.f - (screen.y - float(y)) / float(h), screen.z});
}

// Both kinds of ray start on the near plane. Orthographic rays all run along forward; perspective
// ones spread from the camera's position, so they need a near distance other than 0 to have a
// direction.
Ray Camera::ScreenPointToRay(Vec2 screen) const {
    const Transform& t = transform();
    if (orthographic) return {ScreenToWorldPoint({screen.x, screen.y, nearClipPlane}), t.forward()};
    Vec3 onNear = ScreenToWorldPoint({screen.x, screen.y, nearClipPlane});
    return {onNear, (onNear - t.position()).Normalized()};
}

// Must name everything frustum reads, directly or through HalfExtents and PixelRect. A new setting
// that shapes the view but is left out here would leave the old volume in use.
Camera::FrustumKey Camera::CurrentFrustumKey() const {
    return {transform().version(), orthographic, orthographicSize, fieldOfView, nearClipPlane, farClipPlane,
            {rectX, rectY, rectW, rectH}, Engine::Get().screenWidth(), Engine::Get().screenHeight()};
}

// Returns a reference to the cached member, so a later call after a change rewrites what the
// caller holds.
const Camera::Frustum& Camera::frustum() const {
    const FrustumKey key = CurrentFrustumKey();
    if (key == m_frustumKey) return m_frustum;
    m_frustumKey = key;
    Frustum& f = m_frustum;
    const Transform& t = transform();
    // Scale is fixed at 1 so that the entity's own scale doesn't distort view distances.
    f.view = Mat4::TRS(t.position(), t.rotation(), {1, 1, 1}).Inverse();
    HalfExtents(f.halfW, f.halfH);
    f.nearPlane = nearClipPlane;
    f.farPlane = farClipPlane;
    f.orthographic = orthographic;
    return f;
}

// False means the box is certainly out of view. True can also come from a box near a corner of the
// volume that is outside without lying wholly beyond any one plane.
bool Camera::Frustum::Sees(const Bounds& b) const {
    if (b.empty()) return false;
    const float* v = view.m;
    if (v[1] == 0 && v[2] == 0 && v[4] == 0 && v[6] == 0 && v[8] == 0 && v[9] == 0) {
        // An unrotated camera: each view coordinate follows one world coordinate, so the eight
        // corners are every mix of the box's two ends per axis, and each test needs only those.
        Vec3 p = view.MultiplyPoint3x4(b.min), q = view.MultiplyPoint3x4(b.max);
        const float x0 = std::min(p.x, q.x), x1 = std::max(p.x, q.x), y0 = std::min(p.y, q.y), y1 = std::max(p.y, q.y);
        const float z0 = std::min(p.z, q.z), z1 = std::max(p.z, q.z);
        if (z1 < nearPlane || z0 > farPlane) return false;
        if (orthographic) return !(x0 > halfW || x1 < -halfW || y0 > halfH || y1 < -halfH);
        // The side planes widen with distance, so the loosest limit over the box's depth counts.
        // With z from 2 to 4 and halfW 0.5 the right limit runs from 1 to 2: a box starting at x
        // 1.5 is kept, one at 2.5 is dropped.
        const float zw0 = z0 * halfW, zw1 = z1 * halfW, zh0 = z0 * halfH, zh1 = z1 * halfH;
        if (x0 > std::max(zw0, zw1) || x1 < std::min(-zw0, -zw1)) return false;
        if (y0 > std::max(zh0, zh1) || y1 < std::min(-zh0, -zh1)) return false;
        return true;
    }
    // The bits of i choose the end on each axis: 5 takes the maximum x, minimum y and maximum z.
    Vec3 c[8];
    for (int i = 0; i < 8; ++i)
        c[i] = view.MultiplyPoint3x4({i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z});
    // Outside when every corner lies beyond one of the planes.
    auto allOut = [&](auto outside) {
        for (const Vec3& p : c)
            if (!outside(p)) return false;
        return true;
    };
    if (allOut([&](Vec3 p) { return p.z < nearPlane; })) return false;
    if (allOut([&](Vec3 p) { return p.z > farPlane; })) return false;
    const float hw = halfW, hh = halfH;
    if (orthographic) {
        if (allOut([&](Vec3 p) { return p.x > hw; }) || allOut([&](Vec3 p) { return p.x < -hw; })) return false;
        if (allOut([&](Vec3 p) { return p.y > hh; }) || allOut([&](Vec3 p) { return p.y < -hh; })) return false;
    } else {
        if (allOut([&](Vec3 p) { return p.x > p.z * hw; }) || allOut([&](Vec3 p) { return p.x < -p.z * hw; })) return false;
        if (allOut([&](Vec3 p) { return p.y > p.z * hh; }) || allOut([&](Vec3 p) { return p.y < -p.z * hh; })) return false;
    }
    return true;
}

void Camera::OnEnable() { RenderSystem::Register(*this); }

}  // namespace sr
