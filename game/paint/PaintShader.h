#pragma once
// The paint canvas's shader: a material with it shows the canvas's own pixels, its texture
// "_PaintTex", in place of the main texture. Registered with the renderer at start-up.
namespace sr {

struct PaintShader {
    static constexpr const char* Name = "Tarvel/Area Paint";
    static constexpr const char* PaintTex = "_PaintTex";
};

}  // namespace sr
