/*
 * Keeps textures by property name and checks shader names against a fixed list.
 */
#include "engine/render/Material.h"

namespace sr {

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> tex) {
    // Replaces an earlier texture. A null one is stored as well, so HasProperty is then true while
    // GetTexture returns null.
    m_textures[std::string(property)] = std::move(tex);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    auto it = m_textures.find(property);
    return it == m_textures.end() ? nullptr : it->second;
}

const std::string* Material::FindShader(std::string_view name) {
    static const std::string known[] = {"Sprites/Default", "Unlit/Transparent", "Tarvel/Area Paint",
                                        "Particles/Additive"};
    for (const std::string& s : known)
        if (s == name) return &s;
    return nullptr;
}

bool Material::HasProperty(std::string_view property) const { return m_textures.count(property) > 0; }

}  // namespace sr
