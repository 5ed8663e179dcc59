#include "game/paint/PaintShader.h"

#include "engine/render/Shader.h"

namespace sr {

// Registered before main, like components, so scenes and tests find it from their first frame.
[[maybe_unused]] static const bool g_paintShaderRegistered =
    Shader::Register({PaintShader::Name, BlendMode::Alpha, PaintShader::PaintTex});

}  // namespace sr
