// The tools of AreaPaint: selection, brushes, colours, the stamp of each mode and its lines.
#include <algorithm>

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/ParticleSystem.h"
#include "game/paint/AreaPaint.h"

namespace sr {

// --- selection ---

void AreaPaint::UsePencil(int32_t brushSize) { UsePencil(_PaintColor, brushSize, nullptr, nullptr); }

// The order of steps matters here and in the other selectors. The mode is set first because an
// empty template or clip stands for that mode's default effect or sound. The brush is built before
// SetColor, which recolours whatever m_BrushPixels holds at that moment.
void AreaPaint::UsePencil(Color32 color, int32_t brushSize, Prefab particlePrefab, Clip audioClip) {
    m_DrawMode = DrawMode::Pencil;
    _BrushSize = brushSize;
    SetParticle(std::move(particlePrefab));
    SetAudio(std::move(audioClip));
    MakeDisc(brushSize, color);
    SetColor(color);
}

void AreaPaint::UseBrush(const Tex& tex) { UseBrush(tex, _PaintColor, nullptr, nullptr); }

void AreaPaint::UseBrush(const Tex& tex, Color32 color, Prefab particlePrefab, Clip audioClip) {
    m_DrawMode = DrawMode::Brush;
    // The stamp takes its size from the texture. _BrushSize is only the step value DrawLine hands
    // to WalkLine.
    _BrushSize = 5;
    SetParticle(std::move(particlePrefab));
    SetAudio(std::move(audioClip));
    ReadBrushTex(tex);
    SetColor(color);
}

void AreaPaint::UseSpray(const Tex& tex) { UseSpray(tex, _PaintColor, nullptr, nullptr); }

void AreaPaint::UseSpray(const Tex& tex, Color32 color, Prefab particlePrefab, Clip audioClip) {
    m_DrawMode = DrawMode::Spray;
    SetParticle(std::move(particlePrefab));
    SetAudio(std::move(audioClip));
    ReadBrushTex(tex);
    SetColor(color);
}

void AreaPaint::UseScatter(const Tex& tex, Prefab particlePrefab, Clip audioClip) {
    UseScatter(tex, _PaintColor, std::move(particlePrefab), std::move(audioClip));
}

void AreaPaint::UseScatter(const Tex& tex, Color32 color, Prefab particlePrefab, Clip audioClip) {
    m_DrawMode = DrawMode::Scatter;
    // Both flags outlive a change of tool. Left true by an earlier scatter tool,
    // m_NeedCustomColors would let DrawScatterBrush recolour the brush from the old
    // m_CustomColors.
    m_NeedCustomColors = false;
    m_NeedMultBrushes = false;
    SetParticle(std::move(particlePrefab));
    SetAudio(std::move(audioClip));
    ReadBrushTex(tex);
    SetColor(color);
}

void AreaPaint::UseScatter(const Tex& tex, const std::vector<Color32>& colors, Prefab particlePrefab, Clip audioClip) {
    m_DrawMode = DrawMode::Scatter;
    m_NeedMultBrushes = false;
    m_NeedCustomColors = true;
    SetParticle(std::move(particlePrefab));
    SetAudio(std::move(audioClip));
    // SetColor is not called: DrawScatterBrush recolours the brush from this list at each stamp.
    // With an empty list the brush keeps the texture's own colours.
    m_CustomColors = colors;
    ReadBrushTex(tex);
}

void AreaPaint::UseScatterPro(const Tex& tex, Color32 color, float rotateValue, float scaleValue, Prefab particlePrefab,
                              Clip audioClip) {
    m_DrawMode = DrawMode::ScatterPro;
    m_NeedCustomColors = false;
    m_NeedMultBrushes = false;
    m_RotateValue = rotateValue;
    m_ScaleValue = scaleValue;
    SetParticle(std::move(particlePrefab));
    SetAudio(std::move(audioClip));
    ReadBrushTex(tex);
    SetColor(color);
}

void AreaPaint::UseScatterPro(const Tex& tex, const std::vector<Color32>& colors, float rotateValue, float scaleValue,
                              Prefab particlePrefab, Clip audioClip) {
    m_DrawMode = DrawMode::ScatterPro;
    m_NeedMultBrushes = false;
    m_RotateValue = rotateValue;
    m_ScaleValue = scaleValue;
    m_NeedCustomColors = true;
    SetParticle(std::move(particlePrefab));
    SetAudio(std::move(audioClip));
    ReadBrushTex(tex);
    // The list is what the stamps draw from; _PaintColor is the fallback DrawScatterProBrush uses
    // when the list is empty.
    SetColor(_PaintColor, colors);
}

void AreaPaint::UseScatterPro(const std::vector<Tex>& texes, Color32 color, float rotateValue, float scaleValue,
                              Prefab particlePrefab, Clip audioClip) {
    m_DrawMode = DrawMode::ScatterPro;
    m_NeedCustomColors = false;
    m_RotateValue = rotateValue;
    m_ScaleValue = scaleValue;
    m_NeedMultBrushes = true;
    SetParticle(std::move(particlePrefab));
    SetAudio(std::move(audioClip));
    // The set goes into m_MultBrushPixels and leaves m_BrushPixels alone. Its images are not
    // recoloured here; DrawScatterProBrush colours a copy for each stamp.
    ReadMultBrushTex(texes);
    SetColor(color);
}

void AreaPaint::UseScatterPro(const std::vector<Tex>& texes, const std::vector<Color32>& colors, float rotateValue,
                              float scaleValue, Prefab particlePrefab, Clip audioClip) {
    m_DrawMode = DrawMode::ScatterPro;
    m_RotateValue = rotateValue;
    m_ScaleValue = scaleValue;
    m_NeedMultBrushes = true;
    m_NeedCustomColors = true;
    SetParticle(std::move(particlePrefab));
    SetAudio(std::move(audioClip));
    ReadMultBrushTex(texes);
    SetColor(_PaintColor, colors);
}

void AreaPaint::UseWipe(const Tex& tex, int32_t brushSize, Prefab particlePrefab, Clip audioClip) {
    m_DrawMode = DrawMode::Wipe;
    _BrushSize = brushSize;
    SetParticle(std::move(particlePrefab));
    SetAudio(std::move(audioClip));
    // The tiled layer is sized from m_PaintTexWidth and m_PaintTexHeight, so the canvas has to be
    // read before this tool is selected. The layer and the disc are kept in separate buffers, and
    // DrawWipeBrush needs both.
    ReadWipeTex(tex);
    MakeDisc(brushSize, {255, 255, 255, 255});
}

void AreaPaint::UseWipe(const Tex& tex, int32_t brushSize, Color32 color, Prefab particlePrefab, Clip audioClip) {
    // DrawWipeBrush reads _PaintColor at each stamp, so storing it is enough and the white disc
    // needs no recolouring.
    _PaintColor = color;
    UseWipe(tex, brushSize, std::move(particlePrefab), std::move(audioClip));
}

void AreaPaint::UsePaster(const Tex& tex, bool autoPaster) {
    m_DrawMode = DrawMode::Paster;
    m_AutoPaster = autoPaster;
    // No SetColor follows, since it would paint over the sticker's own colours in m_BrushPixels.
    ReadBrushTex(tex);
}

// --- colour ---

void AreaPaint::SetColor(Color32 color) {
    if (m_ParticlePS) m_ParticlePS->startColor = color.ToColor();
    // The colour is kept in two places: ScatterPro and Wipe read _PaintColor while stamping,
    // whereas Pencil, Brush and Spray stamp m_BrushPixels as already recoloured.
    _PaintColor = color;
    ApplyColorToBrush(color);
}

void AreaPaint::SetColor(Color32 mainColor, const std::vector<Color32>& subColors) {
    SetColor(mainColor);
    m_CustomColors = subColors;
}

// Works on the bytes copied out by ReadBrushTex, so the brush texture itself keeps its colours for
// the next selection.
void AreaPaint::ApplyColorToBrush(Color32 color) { paint::Recolor(m_BrushPixels, color); }

void AreaPaint::ApplyColor(PixelsData& data, Color32 color) { paint::Recolor(data.Pixels, color); }

// --- brush images ---

void AreaPaint::MakeDisc(int32_t radius, Color32 color) {
    // A negative radius counts as 0 and gives an empty brush. A radius of 5 gives a 10 by 10 brush
    // with half sizes of 5.
    const int32_t r = std::max(radius, 0);
    m_BrushPixels = paint::Disc(r, color);
    m_BrushWidth = m_BrushHeight = 2 * r;
    m_BrushWidthHalf = m_BrushHeightHalf = r;
}

void AreaPaint::ReadBrushTex(const Tex& tex) {
    // A null texture leaves a brush of 0 by 0 with no pixels, so nothing of the previous tool's
    // brush remains.
    m_BrushWidth = tex ? tex->width() : 0;
    m_BrushHeight = tex ? tex->height() : 0;
    m_BrushPixels.clear();
    if (tex) m_BrushPixels.assign(tex->GetRawTextureData().begin(), tex->GetRawTextureData().end());
    // Halves are cut to whole pixels. A width of 33 gives 16, so a stamp at px covers px - 16 to
    // px + 16; a width of 64 gives 32 and covers px - 32 to px + 31.
    m_BrushWidthHalf = int32_t(float(m_BrushWidth) * 0.5f);
    m_BrushHeightHalf = int32_t(float(m_BrushHeight) * 0.5f);
}

void AreaPaint::ReadMultBrushTex(const std::vector<Tex>& texes) {
    m_MultBrushPixels.clear();
    for (const Tex& t : texes) {
        // Null textures are skipped, so the set can be shorter than the list. Each image keeps its
        // own size, as DrawScatterProBrush reads the size along with the pixels.
        if (!t) continue;
        auto raw = t->GetRawTextureData();
        m_MultBrushPixels.emplace_back(std::vector<uint8_t>(raw.begin(), raw.end()), t->width(), t->height());
    }
}

void AreaPaint::ReadWipeTex(const Tex& tex) {
    if (!tex) {
        // Without a texture the layer is still canvas-sized, all zero bytes, because DrawWipeBrush
        // stamps only when the layer's size matches the canvas exactly.
        m_WipePixels.assign(size_t(m_PaintTexWidth) * size_t(m_PaintTexHeight) * 4, 0);
        return;
    }
    m_WipePixels = paint::Tile({tex->GetRawTextureData().data(), tex->width(), tex->height()}, m_PaintTexWidth,
                               m_PaintTexHeight);
}

PixelsData AreaPaint::RotatePixels(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, float angle) {
    // The callee gets a bare pointer, so the buffer must hold 4 bytes for each pixel: 100 by 50
    // needs 20000. Anything less gives an empty result.
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height) * 4) return {};
    return paint::Rotate({pixels.data(), width, height}, angle);
}

PixelsData AreaPaint::ScalePixels(const std::vector<uint8_t>& pixels, int32_t width, int32_t height, float rate) {
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height) * 4) return {};
    return paint::Scale({pixels.data(), width, height}, rate);
}

// --- stamps ---

bool AreaPaint::Throttled(int32_t px, int32_t py, float distance, float seconds) const {
    // A stamp is held back only when it is both near the last one and soon after it. With 50 and
    // 0.2, a point 60 pixels away stamps at once, while a resting finger stamps again after 0.2
    // seconds.
    return Vec2::Distance(m_LastDrawPos, Vec2{float(px), float(py)}) < distance && Time::time() - m_LastDrawTime < seconds;
}

void AreaPaint::Stamped(int32_t px, int32_t py) {
    m_LastDrawTime = Time::time();
    m_LastDrawPos = Vec2{float(px), float(py)};
}

void AreaPaint::DrawBrush(int32_t px, int32_t py) {
    m_Weights.Set(m_AlphaStrength);
    // Stamp gets a bare pointer and a size, so a buffer shorter than the size claims would be read
    // past its end.
    if (m_BrushPixels.size() >= size_t(m_BrushWidth) * size_t(m_BrushHeight) * 4)
        paint::Stamp(canvas(), {m_BrushPixels.data(), m_BrushWidth, m_BrushHeight}, px - m_BrushWidthHalf,
                     py - m_BrushHeightHalf, m_Weights);
    m_NeedUpdate = true;
}

void AreaPaint::DrawSprayBrush(int32_t px, int32_t py) {
    if (Throttled(px, py, 50, 0.2f)) return;
    // The integer Range has to leave out its upper bound, as the list index draws below rely on,
    // so the shift runs from -3 to 2.
    const int dx = Random::Range(-3, 3);
    const int dy = Random::Range(-3, 3);
    DrawBrush(px + dx, py + dy);
    // The unshifted point is recorded, so the throttle follows the finger's path and not the
    // random shift.
    Stamped(px, py);
}

void AreaPaint::DrawScatterBrush(int32_t px, int32_t py) {
    if (Throttled(px, py, 20, 0.15f)) return;
    const int dx = Random::Range(-20, 20);
    const int dy = Random::Range(-20, 20);
    float e = 1;
    // Recolouring is done in place, so the chosen colour stays in m_BrushPixels until the next one
    // is drawn. Without a list, the factor passed to Stamp varies instead: draws of 1 to 4 give
    // 0.775 to 1.
    if (m_NeedCustomColors && !m_CustomColors.empty())
        ApplyColorToBrush(m_CustomColors[size_t(Random::Range(0, int(m_CustomColors.size())))]);
    else
        e = float(Random::Range(1, 5)) * 0.075f + 0.7f;
    m_Weights.Set(m_AlphaStrength);
    if (m_BrushPixels.size() >= size_t(m_BrushWidth) * size_t(m_BrushHeight) * 4)
        paint::Stamp(canvas(), {m_BrushPixels.data(), m_BrushWidth, m_BrushHeight}, px + dx - m_BrushWidthHalf,
                     py + dy - m_BrushHeightHalf, m_Weights, e);
    Stamped(px, py);
    m_NeedUpdate = true;
}

// Each stamp is made afresh: pick a source image, rotate it, scale it, colour the result and blend
// it in. The source is never changed, so rounding does not build up from stamp to stamp.
void AreaPaint::DrawScatterProBrush(int32_t px, int32_t py) {
    if (Throttled(px, py, 20, 0.15f)) return;
    const PixelsData* set = nullptr;
    if (m_NeedMultBrushes && !m_MultBrushPixels.empty())
        set = &m_MultBrushPixels[size_t(Random::Range(0, int(m_MultBrushPixels.size())))];
    const std::vector<uint8_t>& source = set ? set->Pixels : m_BrushPixels;
    const int32_t w = set ? set->Width : m_BrushWidth, h = set ? set->Height : m_BrushHeight;
    // m_RotateValue is a share of the full range: 0 keeps the image upright, 1 allows any angle
    // from -3.14 to 3.14.
    const float angle = Random::Range(-3.14f * m_RotateValue, 3.14f * m_RotateValue);
    PixelsData rotated = RotatePixels(source, w, h, angle);
    // m_ScaleValue sets how small a stamp may get: 0 keeps full size, 0.5 gives a rate from 0.6 to
    // 1, and 1 gives 0.2 to 1.
    const float rate = Random::Range(1 - 0.8f * m_ScaleValue, 1.f);
    PixelsData result = ScalePixels(rotated.Pixels, rotated.Width, rotated.Height, rate);
    const int dx = Random::Range(-20, 20);
    const int dy = Random::Range(-20, 20);
    // The offset comes from the result's own size, since m_BrushWidthHalf describes the unscaled
    // single brush. With px 200, a width of 50 and dx -10, the left edge is 165.
    const int32_t left = int32_t(float(px) - float(result.Width) * 0.5f + float(dx));
    const int32_t bottom = int32_t(float(py) - float(result.Height) * 0.5f + float(dy));
    Color32 color = _PaintColor;
    if (m_NeedCustomColors && !m_CustomColors.empty())
        color = m_CustomColors[size_t(Random::Range(0, int(m_CustomColors.size())))];
    ApplyColor(result, color);
    m_Weights.Set(m_AlphaStrength);
    paint::Stamp(canvas(), result, left, bottom, m_Weights);
    Stamped(px, py);
    m_NeedUpdate = true;
}

void AreaPaint::DrawWipeBrush(int32_t px, int32_t py) {
    m_Weights.Set(m_AlphaStrength);
    paint::Image c = canvas();
    // The wipe layer is handed over with the canvas's width and height, so its size must match
    // exactly. A canvas of another size needs the wipe tool selected again.
    if (m_WipePixels.size() == size_t(c.width) * size_t(c.height) * 4 &&
        m_BrushPixels.size() >= size_t(m_BrushWidth) * size_t(m_BrushHeight) * 4)
        paint::StampWipe(c, {m_BrushPixels.data(), m_BrushWidth, m_BrushHeight}, {m_WipePixels.data(), c.width, c.height},
                         px - m_BrushWidthHalf, py - m_BrushHeightHalf, _PaintColor, m_Weights);
    m_NeedUpdate = true;
}

// --- lines ---

void AreaPaint::DrawLine(Vec2 start, Vec2 end) {
    paint::WalkLine(start, end, _BrushSize, [this](int x, int y) { DrawBrush(x, y); });
}
void AreaPaint::DrawSprayLine(Vec2 start, Vec2 end) {
    // The throttle also applies to the points of one line, so those too near and too soon after
    // the last stamp are dropped.
    paint::WalkLine(start, end, _BrushSize, [this](int x, int y) { DrawSprayBrush(x, y); });
}
void AreaPaint::DrawScatterLine(Vec2 start, Vec2 end) {
    paint::WalkLine(start, end, _BrushSize, [this](int x, int y) { DrawScatterBrush(x, y); });
}
void AreaPaint::DrawScatterProLine(Vec2 start, Vec2 end) {
    paint::WalkLine(start, end, _BrushSize, [this](int x, int y) { DrawScatterProBrush(x, y); });
}
void AreaPaint::DrawWipeLine(Vec2 start, Vec2 end) {
    paint::WalkLine(start, end, _BrushSize, [this](int x, int y) { DrawWipeBrush(x, y); });
}

// --- stickers ---

bool AreaPaint::HitCanvasAt(Vec3 pos) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    // Going through the screen finds the canvas spot seen behind the point, whatever the point's
    // depth. A hit overwrites m_UVPos, which callers read straight afterwards.
    const Vec3 screen = cam->WorldToScreenPoint(pos);
    if (!Physics::Raycast(cam->ScreenPointToRay({screen.x, screen.y}), m_Hit, Physics::Infinity, _LayerMask)) return false;
    // Texture coordinates run from 0 to 1: (0.25, 0.5) on a canvas of 512 by 256 is pixel (128,
    // 128). A coordinate of 1 gives the full width, one past the last column.
    m_UVPos = Vec2{m_Hit.textureCoord.x * float(m_PaintTexWidth), m_Hit.textureCoord.y * float(m_PaintTexHeight)};
    return true;
}

void AreaPaint::Paster(Vec3 pos, float /*delay*/) {
    if (m_DrawMode != DrawMode::Paster || m_Finished || !HitCanvasAt(pos)) return;
    const int px = int32_t(m_UVPos.x), py = int32_t(m_UVPos.y);
    if (!m_StickerTex) {
        DrawBrush(px, py);
        return;
    }
    if (m_BrushPixels.size() < size_t(m_BrushWidth) * size_t(m_BrushHeight) * 4) return;
    // The position is in canvas pixels, so the sticker layer must be as large as the canvas or
    // stickers land in the wrong place.
    paint::Over({m_StickerTex->MutableRawTextureData().data(), m_StickerTex->width(), m_StickerTex->height()},
                {m_BrushPixels.data(), m_BrushWidth, m_BrushHeight}, px - m_BrushWidthHalf, py - m_BrushHeightHalf);
    // The layer is a texture of its own, so it is applied here; m_NeedUpdate is for the canvas.
    m_StickerTex->Apply();
}

bool AreaPaint::CanStick(Vec3 pos) {
    if (m_Finished || !HitCanvasAt(pos) || m_PaintPixels.empty()) return false;
    const int px = int(m_UVPos.x), py = int(m_UVPos.y);
    if (px < 0 || py < 0 || px >= m_PaintTexWidth || py >= m_PaintTexHeight) return false;
    // The fourth byte of a pixel is its alpha. On a canvas 100 wide, pixel (5, 2) has its alpha at
    // (2 * 100 + 5) * 4 + 3 = 823.
    return m_PaintPixels[(size_t(py) * size_t(m_PaintTexWidth) + size_t(px)) * 4 + 3] > 0;
}

}  // namespace sr
