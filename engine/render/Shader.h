#pragma once
// Shader: how the renderer draws a material or renderer whose shader has this name. The
// engine's own are built in:
//   "Sprites/Default", "Unlit/Transparent"   the main texture ("_MainTex") tinted, alpha blended
//   "Particles/Additive"                     added onto what is below
// The game registers its own at start-up (a shader that shows another of the material's
// textures). A name nobody registered draws like "Sprites/Default".
#include <string>
#include <string_view>

#include "engine/render/DrawList.h"

namespace sr {

struct Shader {
    std::string name;
    BlendMode blend = BlendMode::Alpha;
    std::string drawnTexture = "_MainTex";  // the material texture the picture comes from

    // Adds a shader, or replaces the one of that name. Returns true, for static registration.
    static bool Register(Shader shader);
    // The shader of that name; null when nobody registered it.
    static const Shader* Find(std::string_view name);
    // What an unknown name draws with.
    static const Shader& Default();
};

}  // namespace sr
