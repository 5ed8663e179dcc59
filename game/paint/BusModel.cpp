/*
 * Runs the vehicle being painted: its canvas, its sticker layer and the dino that reacts to play.
 * Start copies the designed picture into a fresh canvas, lays an empty sticker texture over it,
 * then creates the dino and its listeners. Touches and drags feed two clocks, m_StopTime for
 * idling and m_temptime for the dino's reaction to being dragged over. The kept design lets
 * Painted tell whether anything changed, and BakeOutline merges outline and stickers into the
 * painted texture.
 */
#include "game/paint/BusModel.h"

#include <cstring>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Gestures.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/UIEventListener.h"
#include "game/core/App.h"
#include "game/core/FadeScene.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrTool.h"
#include "game/paint/AreaPaint.h"
#include "game/paint/ColorBar.h"
#include "game/paint/MS_Builder.h"
#include "game/paint/PaintTextures.h"
#include "game/paint/PaintingArchive.h"

namespace sr {

SR_COMPONENT(BusModel);

namespace {
const std::vector<std::string> kGreetings{"m_aha_1", "m_aha_2", "m_aha_3", "m_aha_4", "m_aha_7", "m_aha_8"};
}

void BusModel::Reflect(Fields& f) {
    f("_GCenter", _GCenter);
    f("_AreaPaint", _AreaPaint);
    f("_DinoPrefab", _DinoPrefab);
    f("_DinoPos", _DinoPos);
    f("_Body", _Body);
    f("_Outline", _Outline);
    f.state("m_SkeletonAni", m_SkeletonAni);
    f.state("m_StopTime", m_StopTime);
    f.state("m_temptime", m_temptime);
}

void BusModel::Start() {
    if (auto* body = GetComponent<Rigidbody2D>(); body && _GCenter) body->centerOfMass(_GCenter->transform().localPosition().xy());
    // Both clocks start now, so the dino neither idles in the first 8 seconds nor reacts to a drag
    // in the first 1.3.
    m_StopTime = m_temptime = Time::time();
    m_MgrScene = dynamic_cast<MS_Builder*>(&App::MgrScene());
    Init();
    initDino();
}

void BusModel::Update() {
    if (Gestures::fingerCount() > 0) m_StopTime = Time::time();
}

void BusModel::Init() {
    if (_AreaPaint && _AreaPaint->_PaintTex) {
        // Each visit paints a fresh copy; the template's picture stays as designed.
        m_Design = _AreaPaint->_PaintTex;
        auto copy = Texture::Create(m_Design->width(), m_Design->height());
        copy->name = m_Design->name + " (painted)";
        copy->LoadRawTextureData(m_Design->GetRawTextureData());
        // The copy has to be in place before the canvas is set up and read, or the strokes would
        // go into the design that Painted compares against. MakeStickerLayer comes last, as it
        // takes its size from this texture.
        _AreaPaint->_PaintTex = copy;
        _AreaPaint->CreatePaint();
        _AreaPaint->ReadPaintTex(copy);
        MakeStickerLayer();
    } else {
        Log::Error("BusModel '" + entity().name + "': no canvas to paint");
    }
    // Runs with or without a canvas, so a missing picture does not leave the scene faded out.
    FadeScene::FadeIn();
}

void BusModel::MakeStickerLayer() {
    const auto& canvas = _AreaPaint->_PaintTex;
    // Canvas-sized because AreaPaint::Paster places stickers by canvas pixel, and fully
    // transparent so that HasStickers starts out false.
    auto layer = Texture::Create(canvas->width(), canvas->height(), {0, 0, 0, 0});
    layer->name = m_Design->name + " (stickers)";
    // As a child of the canvas entity, the layer moves along with the canvas.
    Entity* shown = Entity::Create("Stickers", &_AreaPaint->entity());
    auto* sr = shown->AddComponent<SpriteRenderer>();
    sr->SetSprite(Sprite::FromTexture(layer, {0.5f, 0.5f}));  // the canvas quad's 100 pixels a unit
    // Over the window frames, the door and the outline.
    sr->sortingOrder = (_Outline ? _Outline->sortingOrder : 13) + 2;
    // From here on the canvas holds the layer: Paster writes into it, while HasStickers and
    // BakeOutline read it.
    _AreaPaint->m_StickerTex = std::move(layer);
}

bool BusModel::HasStickers() const {
    if (!_AreaPaint || !_AreaPaint->m_StickerTex) return false;
    const auto px = _AreaPaint->m_StickerTex->GetRawTextureData();
    // Steps through the alpha bytes, one in every four starting at index 3. Any nonzero alpha
    // counts as a sticker.
    for (size_t i = 3; i < px.size(); i += 4)
        if (px[i]) return true;
    return false;
}

void BusModel::initDino() {
    if (_Body)
        UIEventListener::Get(*_Body)->onDragOver.Add(*this, [this](Entity&, Entity*) { OnDragOverBody(); });
    if (_DinoPrefab.empty() || !_DinoPos) return;
    // The callbacks can run after this model is gone, so they hold a Ref and test it instead of
    // using a bare this.
    Ref<BusModel> self(*this);
    App::MgrPrefab().Create(_DinoPos.get(), _DinoPrefab, Vec3{}, [self](Entity& dino) {
        if (!self) return;
        self->m_SkeletonAni = dino.GetComponentInChildren<SkeletonAnimation>(true);
        UIEventListener::Get(dino)->onDragOver.Add(*self, [self](Entity&, Entity*) {
            if (self) self->OnDragOverDino();
        });
        App::MgrAudio().RandomPlay(kGreetings, false);
        self->Animate("dazhaohu");
        // The bounds 3 and 7 put Idle's threshold of 5 in the middle, so both idle acts get their
        // turn.
        App::MgrTool().RandomMethod(&self->entity(), std::function<void(float)>([self](float interval) {
                                        if (self) self->Idle(interval);
                                    }),
                                    3.f, 7.f);
    }, PrefabFrom::Auto);
}

void BusModel::Animate(const char* once) {
    if (!m_SkeletonAni) return;
    // Plays the clip once on track 0 and queues the looping rest pose behind it, so callers need
    // not wait for the end.
    m_SkeletonAni->SetAnimation(0, once, false);
    m_SkeletonAni->AddAnimation(0, "daiji1", true, 0);
}

void BusModel::Idle(float interval) {
    // Idling needs more than 8 seconds without a finger down: after a last touch at 20, nothing
    // happens until past 28. A running "dapengti" is not cut short.
    if (Time::time() - m_StopTime <= 8 || !m_SkeletonAni || m_SkeletonAni->CurrentName() == "dapengti") return;
    if (interval > 5) {
        App::MgrAudio().RandomPlay({"er_1", "er_2"}, false);
        Animate("daiji3");
    } else {
        App::MgrAudio().RandomPlay({"haqian_1", "haqian_2", "haqian_3"}, false);
        Animate("daji2");
    }
}

void BusModel::OnDragOverDino() {
    if (!m_MgrScene || m_MgrScene->_BuilderMode() != MS_Builder::BuilderMode::Paint) return;
    // A drag reports again and again, so the 1.3 second gap keeps the reaction from restarting all
    // the time. It also needs a canvas that can be painted right now.
    if (!_AreaPaint || !_AreaPaint->_CanPaint() || Time::time() - m_temptime <= 1.3f) return;
    m_temptime = Time::time();
    // The sound waits half a second while the animation starts at once.
    App::MgrTool().YieldMethod(entity(), 0.5f, [] { App::MgrAudio().RandomPlay({"aqie_3", "aqie_5", "aqie_6", "aqie_7", "aqie_8"}, false); });
    Animate("dapengti");
}

void BusModel::OnDragOverBody() {
    if (!m_MgrScene || m_MgrScene->_BuilderMode() != MS_Builder::BuilderMode::Paint) return;
    if (m_MgrScene->_ColorBar) m_MgrScene->_ColorBar->StopSelect();
}

void BusModel::Cheer() {
    App::MgrAudio().RandomPlay(kGreetings, false);
    Animate("zhujiaokaixin");
}

void BusModel::BindingAction() { Cheer(); }
void BusModel::EndAction() { Cheer(); }

bool BusModel::Painted() const {
    if (!_AreaPaint || !_AreaPaint->GetPaintTexture() || !m_Design) return false;
    // Stickers live in their own layer, so comparing the canvas bytes would miss them.
    if (HasStickers()) return true;
    const auto painted = _AreaPaint->GetPaintTexture()->GetRawTextureData();
    const auto design = m_Design->GetRawTextureData();
    // The sizes are compared first because memcmp reads painted.size() bytes from both buffers.
    // Call this before BakeOutline, which writes into the same pixels and can make an untouched
    // picture differ.
    return design.size() != painted.size() || std::memcmp(design.data(), painted.data(), painted.size()) != 0;
}

void BusModel::BakeOutline() {
    auto tex = _AreaPaint ? _AreaPaint->GetPaintTexture() : nullptr;
    if (!tex || !_Outline || !_Outline->sprite()) return;
    auto lines = CopySpritePixels(*_Outline->sprite());
    // Compose gets only the two byte buffers, without a width, so both images must have the same
    // dimensions for their pixels to line up.
    if (!lines || lines->width() != tex->width() || lines->height() != tex->height()) return;
    PaintingArchive::Compose(tex->MutableRawTextureData(), lines->GetRawTextureData());
    // Stickers go on after the outline, matching the screen, where their layer is sorted above it.
    if (const auto& stickers = _AreaPaint->m_StickerTex; stickers && stickers->width() == tex->width() &&
                                                          stickers->height() == tex->height())
        PaintingArchive::Compose(tex->MutableRawTextureData(), stickers->GetRawTextureData());
}

}  // namespace sr
