/*
 * Stores textures by property name and picks the one a shader draws; a missing property reads as
 * null.
 */
#include "engine/render/Material.h"

#include "engine/render/Shader.h"

namespace sr {

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> tex) {
    m_textures[std::string(property)] = std::move(tex);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    auto it = m_textures.find(property);
    return it == m_textures.end() ? nullptr : it->second;
}

std::shared_ptr<Texture> Material::drawnTexture() const {
    // An unknown shader, or one whose own texture is unset or null, falls back to "_MainTex".
    if (const Shader* s = Shader::Find(shader); s && s->drawnTexture != "_MainTex")
        if (auto t = GetTexture(s->drawnTexture)) return t;
    return mainTexture();
}

bool Material::HasProperty(std::string_view property) const { return m_textures.count(property) > 0; }

}  // namespace sr
