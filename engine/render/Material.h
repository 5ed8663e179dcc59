#pragma once
// Material: a shader by name (Shader.h lists what each name draws) and its texture properties.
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
    // The texture the material's shader shows (its drawn texture, else "_MainTex"); null if none.
    std::shared_ptr<Texture> drawnTexture() const;
    void mainTexture(std::shared_ptr<Texture> tex) { SetTexture("_MainTex", std::move(tex)); }

private:
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_textures;
};

}  // namespace sr
