#pragma once
// AreaPaint: a finger-paint canvas on a textured quad. The canvas is the texture's own pixel
// buffer (4 bytes a pixel, R, G, B, A, row 0 at the bottom): tools stamp straight into it, and
// at most once a frame, after that frame's painting, the texture is marked changed so the
// renderer sends it to the device. Paint lands only where the canvas is not fully
// transparent, and its alpha is never written, so the picture's outline is the paintable area.
//
// The primary pointer is mapped onto canvas pixels by a ray cast against the quad's mesh
// collider. While a tool is in use its particle effect follows the finger and its sound loops.
//
// Tools (AreaPaintTools.cpp) select a mode with its brush, colour, effect and sound, and make
// that mode's stamps and lines. A brush is decoded into bytes when it is selected, never while
// painting; the only allocations while painting are a scatter stamp's rotated and scaled image.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Texture.h"
#include "game/paint/PaintPixels.h"
#include "game/paint/PixelsData.h"

namespace sr {

class AudioClip;
class AudioSource;
class Document;
class Mesh;
class Material;
class ParticleSystem;

class AreaPaint : public Component {
public:
    enum class DrawMode : int32_t { Stop = 0, Pencil = 1, Brush = 2, Spray = 3, Scatter = 4, ScatterPro = 5, Wipe = 6, Paster = 7 };

    // --- designer settings ---
    int32_t _LayerMask = 0;                  // layers the pointer ray tests (the canvas's own)
    Color32 _PaintColor{255, 0, 0, 255};
    std::shared_ptr<Texture> _PaintTex;      // data names it: "_PaintTex": "paintkit/bus0_canvas"
    bool _CanParticle = true;
    bool _CanAudio = true;
    int32_t _BrushSize = 5;

    // --- state ---
    DrawMode m_DrawMode = DrawMode::Pencil;
    float m_AlphaStrength = 0.004f;
    float m_RotateValue = 0;
    float m_ScaleValue = 0;
    int32_t m_PaintTexWidth = 0, m_PaintTexHeight = 0;
    int32_t m_BrushWidth = 0, m_BrushHeight = 0;
    int32_t m_BrushWidthHalf = 0, m_BrushHeightHalf = 0;
    std::span<uint8_t> m_PaintPixels;        // _PaintTex's pixels: the authoritative paint state
    std::vector<uint8_t> m_BrushPixels;
    std::vector<uint8_t> m_WipePixels;
    std::vector<PixelsData> m_MultBrushPixels;
    std::vector<Color32> m_CustomColors;
    RaycastHit m_Hit;
    Vec2 m_UVPos, m_LastUVPos;
    bool m_HitOutside = false;
    bool m_IsPause = false;
    bool m_Finished = false;
    bool m_NeedUpdate = false;
    bool m_NeedCustomColors = false;
    bool m_NeedMultBrushes = false;
    bool m_AutoPaster = true;
    float m_LastDrawTime = 0;
    Vec2 m_LastDrawPos;
    Ref<Entity> m_ParticleGO;
    Ref<ParticleSystem> m_ParticlePS;
    float m_ParticleStartRate = 0;
    Ref<Entity> m_AudioGO;
    Ref<AudioSource> m_AudioSource;

    // --- the canvas ---
    void CreatePaint();
    void ReadPaintTex(const std::shared_ptr<Texture>& tex);
    std::shared_ptr<Texture> GetPaintTexture() const { return _PaintTex; }
    void SetPaintTexture(std::shared_ptr<Texture> tex);
    DrawMode _DrawMode() const { return m_DrawMode; }
    void _DrawMode(DrawMode mode);
    bool _CanPaint() const { return !m_IsPause && m_DrawMode != DrawMode::Stop && !m_Finished; }
    void Pause() { m_IsPause = true; }
    void Resume() { m_IsPause = false; }
    // The picture is taken away: the tool falls silent and nothing lands on the canvas any
    // more, whatever tool or sticker comes after.
    void Finish();
    // Empty: the mode's default from "Area Paint/".
    void SetParticle(std::shared_ptr<const Document> particlePrefab);
    void SetAudio(std::shared_ptr<AudioClip> audioClip);
    void MousePaint();
    void UpdateTexture();
    // The canvas as an image; empty before the canvas is read or once its texture was
    // swapped without reading it again.
    paint::Image canvas();

    // --- tools (AreaPaintTools.cpp); an empty template or clip picks the mode's default ---
    using Prefab = std::shared_ptr<const Document>;
    using Clip = std::shared_ptr<AudioClip>;
    using Tex = std::shared_ptr<Texture>;
    void UsePencil(int32_t brushSize);
    void UsePencil(Color32 color, int32_t brushSize, Prefab particlePrefab, Clip audioClip);
    void UseBrush(const Tex& tex);
    void UseBrush(const Tex& tex, Color32 color, Prefab particlePrefab, Clip audioClip);
    void UseSpray(const Tex& tex);
    void UseSpray(const Tex& tex, Color32 color, Prefab particlePrefab, Clip audioClip);
    void UseScatter(const Tex& tex, Prefab particlePrefab, Clip audioClip);
    void UseScatter(const Tex& tex, Color32 color, Prefab particlePrefab, Clip audioClip);
    void UseScatter(const Tex& tex, const std::vector<Color32>& colors, Prefab particlePrefab, Clip audioClip);
    void UseScatterPro(const Tex& tex, Color32 color, float rotateValue, float scaleValue, Prefab particlePrefab,
                       Clip audioClip);
    void UseScatterPro(const Tex& tex, const std::vector<Color32>& colors, float rotateValue, float scaleValue,
                       Prefab particlePrefab, Clip audioClip);
    void UseScatterPro(const std::vector<Tex>& texes, Color32 color, float rotateValue, float scaleValue,
                       Prefab particlePrefab, Clip audioClip);
    void UseScatterPro(const std::vector<Tex>& texes, const std::vector<Color32>& colors, float rotateValue,
                       float scaleValue, Prefab particlePrefab, Clip audioClip);
    void UseWipe(const Tex& tex, int32_t brushSize, Prefab particlePrefab, Clip audioClip);
    void UseWipe(const Tex& tex, int32_t brushSize, Color32 color, Prefab particlePrefab, Clip audioClip);
    void UsePaster(const Tex& tex, bool autoPaster);

    void SetColor(Color32 color);
    void SetColor(Color32 mainColor, const std::vector<Color32>& subColors);
    void ApplyColorToBrush(Color32 color);
    static void ApplyColor(PixelsData& data, Color32 color);

    void ReadBrushTex(const Tex& tex);
    void ReadMultBrushTex(const std::vector<Tex>& texes);
    void ReadWipeTex(const Tex& tex);
    static PixelsData RotatePixels(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, float angle);
    static PixelsData ScalePixels(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, float rate);

    void DrawBrush(int32_t px, int32_t py);
    void DrawSprayBrush(int32_t px, int32_t py);
    void DrawScatterBrush(int32_t px, int32_t py);
    void DrawScatterProBrush(int32_t px, int32_t py);
    void DrawWipeBrush(int32_t px, int32_t py);
    void DrawLine(Vec2 start, Vec2 end);
    void DrawSprayLine(Vec2 start, Vec2 end);
    void DrawScatterLine(Vec2 start, Vec2 end);
    void DrawScatterProLine(Vec2 start, Vec2 end);
    void DrawWipeLine(Vec2 start, Vec2 end);
    // Stamps the current brush at the canvas point under a world position; `delay` is unused.
    // With a sticker layer the sticker lands there whole, over the outlines, not in the paint.
    void Paster(Vec3 pos, float delay);
    // A sticker let go at this world point would land on the body: the canvas is there and
    // not transparent (a window or a wheel arch takes none).
    bool CanStick(Vec3 pos);
    // The canvas-sized layer stickers land on; none: they are stamped into the paint.
    std::shared_ptr<Texture> m_StickerTex;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    Routine IE_ChangeParticleRate(float rate);
    void StopFeedback();
    // The canvas pixel under a screen point; false when the ray misses the canvas.
    bool HitCanvas(Vec2 screen);
    // The canvas pixel under a world point, in m_UVPos; false when the ray misses the canvas.
    bool HitCanvasAt(Vec3 pos);
    // The pencil or wipe disc of `radius`, and its half sizes.
    void MakeDisc(int32_t radius, Color32 color);
    void StampMode(bool pressed);
    bool Throttled(int32_t px, int32_t py, float distance, float seconds) const;
    void Stamped(int32_t px, int32_t py);

    // The finger that is the primary pointer, followed as the input layer picks it, so that a
    // second finger taking over after the first lifts starts a stroke of its own.
    void FollowPrimaryFinger(bool& changed);

    std::string m_PaintTexName;      // resource name of the designer's texture
    int m_PrimaryFinger = -1;
    paint::BlendWeights m_Weights;
    std::shared_ptr<Mesh> m_Mesh;
    std::shared_ptr<Material> m_Material;
};

}  // namespace sr

SR_ENUM_NAMES(sr::AreaPaint::DrawMode, {0, "Stop"}, {1, "Pencil"}, {2, "Brush"}, {3, "Spray"}, {4, "Scatter"},
              {5, "ScatterPro"}, {6, "Wipe"}, {7, "Paster"});
