#pragma once
// ApplyCustomShader: binds the materials of the entity's renderer to the running app's
// shaders by name, for materials that arrive with an asset bundle. A renderer without a
// material is bound by its own shader name. Our renderer knows its shaders by name, so
// binding is finding that name among the registered ones; a name it does not know is logged
// (it then draws like "Sprites/Default", see Shader.h).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace sr {

class Material;

class ApplyCustomShader : public Component {
public:
    std::vector<std::shared_ptr<Material>> m_Materials;
    std::vector<std::string> m_Shaders;  // the shader names they arrived with

    void Start() override;
    void Reflect(Fields& f) override;
};

}  // namespace sr
