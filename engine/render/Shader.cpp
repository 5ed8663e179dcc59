/*
 * Keeps the process-wide list of shaders, searched by name from front to back, with the built-in
 * ones placed first.
 */
#include "engine/render/Shader.h"

#include <deque>

namespace sr {

namespace {
// A deque: entries keep their addresses while others are added.
std::deque<Shader>& Registry() {
    static std::deque<Shader> shaders{
        {"Sprites/Default", BlendMode::Alpha, "_MainTex"},
        {"Unlit/Transparent", BlendMode::Alpha, "_MainTex"},
        {"Particles/Additive", BlendMode::Additive, "_MainTex"},
    };
    return shaders;
}
}  // namespace

bool Shader::Register(Shader shader) {
    for (Shader& s : Registry())
        if (s.name == shader.name) {
            // Overwritten in place, so pointers handed out by Find stay valid and show the new
            // settings.
            s = std::move(shader);
            return true;
        }
    Registry().push_back(std::move(shader));
    return true;
}

const Shader* Shader::Find(std::string_view name) {
    for (const Shader& s : Registry())
        if (s.name == name) return &s;
    return nullptr;
}

// New shaders join at the back, so the front stays the "Sprites/Default" entry.
const Shader& Shader::Default() { return Registry().front(); }

}  // namespace sr
