#pragma once
// Camera: looks along its entity's forward (+z) axis. Perspective (field of view, near and far
// planes: moving it along z zooms) or orthographic (orthographicSize = half the view height in
// world units). Aspect from its viewport on the screen. Cameras draw in depth order, lowest
// first, each only the layers in its culling mask.
//
// Screen points are pixels with the origin at the top-left, like touches; the z of a screen
// point is the distance from the camera along its forward axis.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Bounds.h"

namespace sr {

class Camera : public Component {
public:
    enum class ClearFlags : int32_t { SolidColor = 0, Depth = 1, Nothing = 2 };

    Camera();
    ~Camera() override;

    bool orthographic = false;
    float orthographicSize = 5;
    float fieldOfView = 60;      // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000;
    float depth = 0;
    int32_t cullingMask = -1;    // bit per entity layer
    ClearFlags clearFlags = ClearFlags::SolidColor;
    Color backgroundColor{0.53f, 0.81f, 0.98f, 1};
    // Normalised viewport (x, y from the bottom-left, width, height).
    float rectX = 0, rectY = 0, rectW = 1, rectH = 1;

    // Tagged "MainCamera" (or else the first enabled camera); null when there is none.
    static Camera* main();
    // Enabled cameras on active entities, by depth.
    static std::vector<Camera*> allCameras();
    // The same into `out` (cleared first), for callers that ask every frame.
    static void allCameras(std::vector<Camera*>& out);

    float aspect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Viewport in screen pixels, origin top-left.
    void PixelRect(int& x, int& y, int& w, int& h) const;

    Vec3 WorldToScreenPoint(Vec3 world) const;
    Vec3 ScreenToWorldPoint(Vec3 screen) const;
    Vec3 WorldToViewportPoint(Vec3 world) const;   // 0..1 from the bottom-left, z distance
    Vec3 ViewportToWorldPoint(Vec3 viewport) const;
    Ray ScreenPointToRay(Vec2 screen) const;

    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (uint32_t(cullingMask) >> layer) & 1u; }

    // The view volume, taken once per frame and camera for testing many boxes; kept until the
    // camera, its pose or the screen changes, so projecting points reuses the inverted pose.
    struct Frustum {
        Mat4 view;
        float halfW = 1, halfH = 1, nearPlane = 0.3f, farPlane = 1000;
        bool orthographic = false;
        bool Sees(const Bounds& b) const;
    };
    const Frustum& frustum() const;
    // Frustum test of a world box.
    bool Sees(const Bounds& b) const { return frustum().Sees(b); }

    // World to view space: x right, y up, z forward distance.
    Mat4 worldToCameraMatrix() const;
    // Half extents of the view at distance 1 (perspective) or absolute (orthographic).
    void HalfExtents(float& halfW, float& halfH) const;

    void Reflect(Fields& f) override;
    void OnEnable() override;

    size_t registryIndex = SIZE_MAX;

private:
    // frustum() is asked for every frame: kept while the camera and the screen stay as they are.
    struct FrustumKey {
        uint64_t pose = 0;
        bool orthographic = false;
        float size = 0, fieldOfView = 0, nearPlane = 0, farPlane = 0, rect[4] = {};
        int screenW = 0, screenH = 0;
        bool operator==(const FrustumKey&) const = default;
    };
    FrustumKey CurrentFrustumKey() const;
    mutable FrustumKey m_frustumKey;
    mutable Frustum m_frustum;
};

}  // namespace sr
