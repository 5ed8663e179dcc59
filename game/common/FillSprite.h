#pragma once
// A texture on a quad that is cut off at the position of a tracked entity, so the picture fills
// up from one fixed border towards it (a progress bar, a filling level). Cut, not squeezed: the
// moved edge and its texture coordinates move together.
//
//   { "type": "MeshFilter" }, { "type": "MeshRenderer" },
//   { "type": "FillSprite", "_FixedBorder": 0, "_Tex": "Textures/rate_stars_gold", "_Pos": {"ref": 9} }
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace sr {

class Mesh;
class Texture;

class FillSprite : public Component {
public:
    // --- designer settings ---
    int32_t _FixedBorder = 0;  // 0 left, 1 right, 2 top, 3 bottom
    std::string _Tex;          // resource path of the texture shown
    Ref<Entity> _Pos;          // the tracked entity

    // --- run-time state ---
    float m_Rate = 0;
    int32_t m_LastFB = 0;
    std::string m_LastTex;
    Vec3 m_Pos;
    std::vector<Vec3> m_Vs;
    std::vector<Vec2> m_UVs;
    std::shared_ptr<Mesh> m_Mesh;
    float m_Width = 0, m_Height = 0;

    // Builds the quad for _Tex at 100 pixels a unit and shows it.
    void Create();

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    std::shared_ptr<Texture> m_Texture;
};

}  // namespace sr
