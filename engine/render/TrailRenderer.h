#pragma once
// TrailRenderer: a ribbon through the positions its entity passed in the last `time`
// seconds (game time), narrowing from startWidth to endWidth and shading from startColor
// to endColor along its age.
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/render/Sprite.h"

namespace sr {

class TrailRenderer : public Renderer {
public:
    float time = 1;
    float startWidth = 0.3f;
    float endWidth = 0;
    Color startColor = Color::White();
    Color endColor{1, 1, 1, 0};
    float minVertexDistance = 0.1f;
    bool emitting = true;
    std::string spriteName;  // texture along the ribbon; empty: plain colour

    void Clear() { m_points.clear(); }
    int positionCount() const { return int(m_points.size()); }
    Vec3 GetPosition(int i) const { return m_points.at(size_t(i)).position; }

    Bounds bounds() const override;
    void Draw(RenderContext& ctx) override;
    void Reflect(Fields& f) override;
    void Awake() override;
    void LateUpdate() override;
    void OnEnable() override;

private:
    struct Point {
        Vec3 position;
        double born;
    };
    std::vector<Point> m_points;
    std::shared_ptr<const Sprite> m_sprite;
};

}  // namespace sr
