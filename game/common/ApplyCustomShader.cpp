/*
 * Swaps shader names for those of registered shaders once, at start. The names are gathered first,
 * from the shared material or else from the renderer itself, and each result is written back to
 * where its name came from.
 */
#include "game/common/ApplyCustomShader.h"

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

namespace sr {

SR_COMPONENT(ApplyCustomShader);

void ApplyCustomShader::Start() {
    Renderer* r = GetComponent<Renderer>();
    if (!r) {
        Log::Warning("ApplyCustomShader on '" + entity().name + "' finds no renderer");
        return;
    }
    m_Materials.clear();
    m_Shaders.clear();
    if (r->sharedMaterial) m_Materials.push_back(r->sharedMaterial);
    for (const auto& m : m_Materials) m_Shaders.push_back(m->shader);
    // Without a material the list holds this one name, and index 0 is then not below the material
    // count, which sends the result to the renderer below.
    if (m_Materials.empty()) m_Shaders.push_back(r->shader);
    for (size_t i = 0; i < m_Shaders.size(); ++i) {
        const Shader* found = Shader::Find(m_Shaders[i]);
        if (!found) {
            Log::Warning("ApplyCustomShader on '" + entity().name + "': this app has no shader '" + m_Shaders[i] +
                         "'");
            // The unknown name stays in place on the material or renderer.
            continue;
        }
        if (i < m_Materials.size())
            m_Materials[i]->shader = found->name;
        else
            r->shader = found->name;
    }
}

void ApplyCustomShader::Reflect(Fields& f) { f.state("m_Shaders", m_Shaders); }

}  // namespace sr
