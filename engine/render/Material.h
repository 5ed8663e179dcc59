#pragma once
// Material: a shader by name and its texture properties. Shaders the renderer knows:
//   "Sprites/Default", "Unlit/Transparent"   the main texture ("_MainTex") tinted, alpha blended
//   "Tarvel/Area Paint"                      the paint canvas: "_PaintTex" over "_MainTex"
//   "Particles/Additive"                     added onto what is below
// Anything else draws like "Sprites/Default".
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"
#include "engine/render/Texture.h"

namespace sr {

class Material {
public:
    Material() = default;
    explicit Material(std::string shaderName) : shader(std::move(shaderName)) {}

    std::string shader = "Sprites/Default";
    Color color = Color::White();

    void SetTexture(std::string_view property, std::shared_ptr<Texture> tex);
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    bool HasProperty(std::string_view property) const;
    std::shared_ptr<Texture> mainTexture() const { return GetTexture("_MainTex"); }
    // The running renderer's shader of that name, listed above; null when it has none.
    static const std::string* FindShader(std::string_view name);
    void mainTexture(std::shared_ptr<Texture> tex) { SetTexture("_MainTex", std::move(tex)); }

private:
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_textures;
};

}  // namespace sr
