/*
 * Turns a texture into a quad that can be painted with a finger or mouse. Awake and Start load the
 * canvas, build the quad and pick a pencil; each Update then lets MousePaint mark the pixels and
 * UpdateTexture send them to the renderer. MousePaint casts a ray at the quad, turns the hit into
 * texels in `m_UVPos`, stamps there and draws a line from `m_LastUVPos` if the gap is wide.
 * `m_PaintPixels` is a view into the buffer of `_PaintTex`, so a new texture must go through
 * ReadPaintTex before anything paints on it.
 */
#include "game/paint/AreaPaint.h"

#include <algorithm>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Document.h"
#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/paint/PaintShader.h"
#include "game/paint/PaintTextures.h"

namespace sr {

SR_COMPONENT(AreaPaint);

namespace {
// The particle templates of the drawing tools, placed as a tool is chosen.
constexpr const char* kParticles[] = {"Area Paint/PencilParticle", "Area Paint/BrushParticle", "Area Paint/SprayParticle",
                                      "Area Paint/ScatterParticle", "Area Paint/WipeParticle"};
}  // namespace

void AreaPaint::Reflect(Fields& f) {
    f("_LayerMask", _LayerMask);
    // The field travels as a float Color, so it is converted to a local, shown to `f` and
    // converted back; without the last step a value read in would be lost.
    Color color = _PaintColor.ToColor();
    f("_PaintColor", color);
    _PaintColor = Color32::From(color);
    f("_PaintTex", m_PaintTexName);
    for (const char* particle : kParticles) f.places(particle);
    // Passes on the part of the name before the first slash: "Sheet/canvas" gives "Sheet". Names
    // without a slash, or under "Textures/", pass nothing.
    if (size_t slash = m_PaintTexName.find('/'); slash != std::string::npos && !m_PaintTexName.starts_with("Textures/"))
        f.shows(std::string_view(m_PaintTexName).substr(0, slash));
    f("_CanParticle", _CanParticle);
    f("_CanAudio", _CanAudio);
    f("_BrushSize", _BrushSize);
    f.state("m_DrawMode", m_DrawMode);
    f.state("m_AlphaStrength", m_AlphaStrength);
    f.state("m_RotateValue", m_RotateValue);
    f.state("m_ScaleValue", m_ScaleValue);
    f.state("m_PaintTexWidth", m_PaintTexWidth);
    f.state("m_PaintTexHeight", m_PaintTexHeight);
    f.state("m_BrushWidth", m_BrushWidth);
    f.state("m_BrushHeight", m_BrushHeight);
    f.state("m_UVPos", m_UVPos);
    f.state("m_LastUVPos", m_LastUVPos);
    f.state("m_HitOutside", m_HitOutside);
    f.state("m_IsPause", m_IsPause);
    f.state("m_Finished", m_Finished);
    f.state("m_NeedUpdate", m_NeedUpdate);
    f.state("m_NeedCustomColors", m_NeedCustomColors);
    f.state("m_NeedMultBrushes", m_NeedMultBrushes);
    f.state("m_AutoPaster", m_AutoPaster);
    f.state("m_LastDrawTime", m_LastDrawTime);
    f.state("m_LastDrawPos", m_LastDrawPos);
    f.state("m_ParticleStartRate", m_ParticleStartRate);
}

void AreaPaint::Awake() {
    // A texture that is already set wins over the name. If loading fails, the warning is all that
    // happens here, and CreatePaint and ReadPaintTex return early on the null texture.
    if (!_PaintTex && !m_PaintTexName.empty()) {
        _PaintTex = LoadReadableTexture(m_PaintTexName);
        if (!_PaintTex) Log::Warning("AreaPaint on '" + entity().name + "': no canvas texture '" + m_PaintTexName + "'");
    }
}

void AreaPaint::Start() {
    CreatePaint();
    ReadPaintTex(_PaintTex);
    UsePencil(5);
}

void AreaPaint::Update() {
    // Painting comes before the upload, so marks made in this frame are sent in this frame.
    MousePaint();
    UpdateTexture();
}

void AreaPaint::CreatePaint() {
    if (!_PaintTex) return;
    // One hundred texels make one unit, and the half sizes centre the quad on the entity: a 400 x
    // 200 texture gives W = 2 and H = 1, a quad of 4 x 2 units.
    const float W = float(_PaintTex->width()) * 0.01f * 0.5f, H = float(_PaintTex->height()) * 0.01f * 0.5f;
    std::vector<Vec3> vertices{{-W, -H, 0}, {-W, H, 0}, {W, H, 0}, {W, -H, 0}};
    // Listed in the same order as the vertices, with (0, 0) at the bottom left, so a hit's texture
    // coordinate times the texture size is the texel under the finger.
    std::vector<Vec2> uv{{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    std::vector<int> triangles{0, 1, 2, 0, 2, 3};
    m_Mesh = std::make_shared<Mesh>();
    m_Mesh->name = "Mesh Filter";
    m_Mesh->vertices = vertices;
    m_Mesh->uv = uv;
    m_Mesh->triangles = triangles;
    m_Mesh->MarkChanged();
    // Existing components are reused, so a second call through SetPaintTexture replaces the mesh
    // and material instead of stacking new components.
    auto* filter = entity().GetComponent<MeshFilter>();
    if (!filter) filter = entity().AddComponent<MeshFilter>();
    filter->mesh = m_Mesh;
    auto* collider = entity().GetComponent<MeshCollider>();
    if (!collider) collider = entity().AddComponent<MeshCollider>();
    // The vectors are moved away here, so the mesh must have taken its copies before this line.
    collider->SetMesh(std::move(vertices), std::move(uv), {triangles.begin(), triangles.end()});
    m_Material = std::make_shared<Material>(PaintShader::Name);
    m_Material->SetTexture(PaintShader::PaintTex, _PaintTex);
    auto* renderer = entity().GetComponent<MeshRenderer>();
    if (!renderer) renderer = entity().AddComponent<MeshRenderer>();
    renderer->sharedMaterial = m_Material;
}

void AreaPaint::ReadPaintTex(const std::shared_ptr<Texture>& tex) {
    // The old view is dropped first, so the early return below cannot leave it pointing into a
    // texture that is no longer the canvas.
    m_PaintPixels = {};
    m_PaintTexWidth = m_PaintTexHeight = 0;
    if (!_PaintTex) return;
    m_PaintTexWidth = _PaintTex->width();
    m_PaintTexHeight = _PaintTex->height();
    if (tex && tex != _PaintTex) {
        // A picture of another size would leave part of the canvas stale: the canvas keeps
        // its own pixels instead.
        if (!_PaintTex->LoadRawTextureData(tex->GetRawTextureData()))
            Log::Error("AreaPaint on '" + entity().name + "': '" + tex->name + "' is " + std::to_string(tex->width()) +
                       "x" + std::to_string(tex->height()) + ", the canvas " + std::to_string(m_PaintTexWidth) + "x" +
                       std::to_string(m_PaintTexHeight));
    }
    // Taken after the load above, so the view describes the buffer as it stands once the new
    // pixels are in.
    m_PaintPixels = _PaintTex->MutableRawTextureData();
}

void AreaPaint::SetPaintTexture(std::shared_ptr<Texture> tex) {
    // The quad is rebuilt to the new size and then the pixel view is renewed; until both are done,
    // size, collider and pixels may belong to different textures.
    _PaintTex = std::move(tex);
    CreatePaint();
    ReadPaintTex(_PaintTex);
}

paint::Image AreaPaint::canvas() {
    // The buffer is the texture's own; one replaced behind our back is never written.
    if (!_PaintTex || m_PaintPixels.empty() || _PaintTex->GetRawTextureData().data() != m_PaintPixels.data() ||
        _PaintTex->GetRawTextureData().size() != m_PaintPixels.size())
        return {};
    return {m_PaintPixels.data(), m_PaintTexWidth, m_PaintTexHeight};
}

void AreaPaint::Finish() {
    _DrawMode(DrawMode::Stop);
    m_Finished = true;
}

// Feedback is stopped only on a real change to Stop; choosing the current mode again does nothing.
void AreaPaint::_DrawMode(DrawMode mode) {
    if (mode == m_DrawMode) return;
    if (mode == DrawMode::Stop) StopFeedback();
    m_DrawMode = mode;
}

void AreaPaint::StopFeedback() {
    if (m_ParticlePS) {
        if (m_ParticlePS->isPlaying()) m_ParticlePS->Stop();
        m_ParticlePS->emissionRate = 0;
    }
    if (m_AudioSource && m_AudioSource->isPlaying()) m_AudioSource->Stop();
}

void AreaPaint::SetParticle(std::shared_ptr<const Document> particlePrefab) {
    // The old particle object goes at once and both references are cleared, so each early return
    // below leaves the tool without particles and not with the previous tool's.
    if (m_ParticleGO) Scene::Get().DestroyImmediate(m_ParticleGO.get());
    m_ParticleGO = {};
    m_ParticlePS = {};
    if (!particlePrefab) {
        const char* name = nullptr;
        // The fallback depends on the current mode, so `m_DrawMode` must be set before this is
        // called with null. Stop and Paster have no template and end up with no particles.
        switch (m_DrawMode) {
            case DrawMode::Pencil: name = kParticles[0]; break;
            case DrawMode::Brush: name = kParticles[1]; break;
            case DrawMode::Spray: name = kParticles[2]; break;
            case DrawMode::Scatter:
            case DrawMode::ScatterPro: name = kParticles[3]; break;
            case DrawMode::Wipe: name = kParticles[4]; break;
            case DrawMode::Stop:
            case DrawMode::Paster: break;
        }
        if (name) particlePrefab = Resources::LoadTemplate(name);
    }
    if (!particlePrefab) return;
    InstantiateOptions options;
    options.parent = &entity();
    auto roots = Instantiate(*particlePrefab, options);
    if (roots.empty()) return;
    m_ParticleGO = roots[0];
    auto* ps = roots[0]->GetComponentInChildren<ParticleSystem>(true);
    if (!ps) return;
    m_ParticlePS = ps;
    ps->Stop();
    ps->startColor = _PaintColor.ToColor();
    // The template's own rate has to be read before it is set to 0, because IE_ChangeParticleRate
    // scales this stored value while a stroke is held.
    m_ParticleStartRate = ps->emissionRate;
    ps->emissionRate = 0;
}

void AreaPaint::SetAudio(std::shared_ptr<AudioClip> audioClip) {
    // The child with the source is made once and kept; later calls change just the clip.
    if (!m_AudioGO) {
        Entity* go = Entity::Create("Audio", &entity());
        auto* source = go->AddComponent<AudioSource>();
        source->playOnAwake = false;
        m_AudioGO = go;
        m_AudioSource = source;
    }
    if (!audioClip) {
        switch (m_DrawMode) {
            case DrawMode::Pencil: audioClip = AudioClip::Load("Area Paint/pencil"); break;
            case DrawMode::Brush: audioClip = AudioClip::Load("Area Paint/brush"); break;
            case DrawMode::Spray:
            case DrawMode::Scatter:
            case DrawMode::ScatterPro:
            case DrawMode::Wipe: audioClip = AudioClip::Load("Area Paint/spray"); break;
            case DrawMode::Stop:
            case DrawMode::Paster: break;
        }
    }
    if (!m_AudioSource) return;
    m_AudioSource->clip(audioClip);
    // A stroke can last longer than the clip, so the sound repeats until StopFeedback ends it.
    m_AudioSource->loop = true;
}

// On success the hit is left in `m_Hit`, where MousePaint reads its texture coordinate. With no
// main camera it counts as a miss.
bool AreaPaint::HitCanvas(Vec2 screen) {
    Camera* cam = Camera::main();
    if (!cam) return false;
    if (!Physics::Raycast(cam->ScreenPointToRay(screen), m_Hit, Physics::Infinity, _LayerMask)) return false;
    return true;
}

void AreaPaint::StampMode(bool pressed) {
    // The cast cuts off the fraction, so a hit at 12.9 marks texel 12.
    const int32_t px = int32_t(m_UVPos.x), py = int32_t(m_UVPos.y);
    switch (m_DrawMode) {
        case DrawMode::Pencil:
        case DrawMode::Brush: DrawBrush(px, py); break;
        // MousePaint calls this for the held button and again for the press, so the first frame of
        // a spray gets both the spray stamp and one DrawBrush, and later frames just the spray.
        case DrawMode::Spray: pressed ? DrawBrush(px, py) : DrawSprayBrush(px, py); break;
        case DrawMode::Scatter: DrawScatterBrush(px, py); break;
        case DrawMode::ScatterPro: DrawScatterProBrush(px, py); break;
        case DrawMode::Wipe: DrawWipeBrush(px, py); break;
        case DrawMode::Paster:
            // A paster stamps once per press; holding or dragging adds nothing.
            if (pressed && m_AutoPaster) DrawBrush(px, py);
            break;
        case DrawMode::Stop: break;
    }
}

// Stays with one finger until it leaves the touch list, then takes the first one that is down, or
// -1 if there is none. `changed` becomes true only if the new finger was already resting on the
// screen: finger 0 lifts while finger 1 stays down. A finger that has just landed counts as a
// normal press. When the old finger is still there `changed` is left untouched, so the caller must
// set it to false first.
void AreaPaint::FollowPrimaryFinger(bool& changed) {
    const std::vector<Touch>& touches = Input::touches();
    auto alive = std::find_if(touches.begin(), touches.end(), [this](const Touch& t) { return t.fingerId == m_PrimaryFinger; });
    if (alive != touches.end()) return;
    auto next = std::find_if(touches.begin(), touches.end(), [](const Touch& t) { return t.down(); });
    const int finger = next == touches.end() ? -1 : next->fingerId;
    changed = m_PrimaryFinger >= 0 && finger >= 0 && next->phase != TouchPhase::Began;
    m_PrimaryFinger = finger;
}

void AreaPaint::MousePaint() {
    bool handedOver = false;
    // Runs before the test below, so the finger is still tracked while painting is not allowed.
    FollowPrimaryFinger(handedOver);
    if (!_CanPaint()) return;
    const Vec2 pointer = Input::mousePosition();
    const Vec2 size{float(m_PaintTexWidth), float(m_PaintTexHeight)};
    if (Input::GetMouseButton(0)) {
        if (!HitCanvas(pointer)) {
            // Remembered so that a stroke coming back onto the canvas starts afresh at its point
            // of entry, with no line drawn from where it left.
            m_HitOutside = true;
            return;
        }
        m_LastUVPos = m_UVPos;
        m_UVPos = Vec2{m_Hit.textureCoord.x * size.x, m_Hit.textureCoord.y * size.y};
        // Making both positions equal brings the distance below to 0, so no line joins two
        // separate strokes or two different fingers.
        if (m_HitOutside || handedOver) {
            m_LastUVPos = m_UVPos;
            m_HitOutside = false;
        }
        if (_CanParticle && m_ParticleGO && m_DrawMode != DrawMode::Paster) {
            if (Camera* cam = Camera::main()) m_ParticleGO->transform().position(cam->ScreenToWorldPoint({pointer.x, pointer.y, 10}));
            if (m_ParticlePS) {
                if (!m_ParticlePS->isPlaying()) m_ParticlePS->Play();
                // Started on each held frame, so the emission flickers throughout the stroke.
                StartRoutine(IE_ChangeParticleRate(m_ParticleStartRate));
            }
        }
        if (_CanAudio && m_DrawMode != DrawMode::Paster && m_AudioSource && !m_AudioSource->isPlaying())
            m_AudioSource->Play();
        StampMode(false);
    }
    if (Input::GetMouseButtonUp(0)) StopFeedback();
    if (Input::GetMouseButtonDown(0)) {
        if (!HitCanvas(pointer)) return;
        // The held branch above has just put the end of the previous stroke into `m_LastUVPos`.
        // Setting both here, before the distance test, keeps a new press from being joined to that
        // stroke.
        m_UVPos = m_LastUVPos = Vec2{m_Hit.textureCoord.x * size.x, m_Hit.textureCoord.y * size.y};
        StampMode(true);
    }
    // Fills the gaps of a fast drag: with a `_BrushSize` of 10, a jump of 25 texels gets a line,
    // while a step of 6 relies on the stamps alone.
    if (Vec2::Distance(m_UVPos, m_LastUVPos) > float(_BrushSize)) {
        switch (m_DrawMode) {
            case DrawMode::Pencil:
            case DrawMode::Brush: DrawLine(m_LastUVPos, m_UVPos); break;
            case DrawMode::Spray: DrawSprayLine(m_LastUVPos, m_UVPos); break;
            case DrawMode::Scatter: DrawScatterLine(m_LastUVPos, m_UVPos); break;
            case DrawMode::ScatterPro: DrawScatterProLine(m_LastUVPos, m_UVPos); break;
            case DrawMode::Wipe: DrawWipeLine(m_LastUVPos, m_UVPos); break;
            case DrawMode::Paster:
            case DrawMode::Stop: break;
        }
        // Marks the gap as filled; otherwise the next frame, with the button released, would find
        // the same distance and draw the line again.
        m_LastUVPos = m_UVPos;
    }
}

Routine AreaPaint::IE_ChangeParticleRate(float rate) {
    co_await EndOfFrame{};
    // The particle system is tested again because it may have been replaced since the routine
    // started. A stored rate of 20 and a draw of 0.5 give 12; the added 0.1 keeps a draw of 0 from
    // stopping the emission.
    if (m_ParticlePS) m_ParticlePS->emissionRate = rate * (Random::value() + 0.1f);
}

void AreaPaint::UpdateTexture() {
    // One flag covers the whole frame, so many marks cost a single upload and a frame without
    // marks costs none.
    if (!m_NeedUpdate) return;
    m_NeedUpdate = false;
    // Tools paint straight into the texture's pixels, so writing the buffer into it is only
    // telling the renderer to send it again.
    if (_PaintTex && canvas().pixels) _PaintTex->Apply();
}

}  // namespace sr
