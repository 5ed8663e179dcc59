/*
 * Runs the builder scene as a small state machine over paint, sticker and end modes. OnEnable
 * creates the bus model and hooks the save; Start shows the paint station and wires the mode
 * buttons. A click changes the mode through _BuilderMode and takes the button listeners off;
 * CarryMove slides the carry, and OnCarryMoveEnd hides the station left behind and wires the
 * buttons again, so moves don't overlap. The next button asks for the level load, and the event
 * before it brings SaveBus to finish the canvas and hand it to the game data.
 */
#include "game/paint/MS_Builder.h"

#include <algorithm>

#include "engine/core/Document.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/jobs/JobQueue.h"
#include "engine/physics/Collider2D.h"
#include "engine/tween/Easing.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAction.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UIEventListener.h"
#include "game/common/DragRangeObject.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrData.h"
#include "game/core/MgrLevel.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrResource.h"
#include "game/core/MgrTool.h"
#include "game/menus/Detection.h"
#include "game/paint/AreaPaint.h"
#include "game/paint/BrushButton.h"
#include "game/paint/ColorBar.h"
#include "game/paint/BusModel.h"
#include "game/paint/PaintingArchive.h"

namespace sr {

SR_COMPONENT(MS_Builder);

void MS_Builder::Reflect(Fields& f) {
    f("_ModeCenters", _ModeCenters);
    f("_LeftModeButton", _LeftModeButton);
    f("_RightModeButton", _RightModeButton);
    f("_Carry", _Carry);
    f("_Sky", _Sky);
    f("_House", _House);
    f("_NextLevel", _NextLevel);
    f("_PaintDrag", _PaintDrag);
    f("_ColorBar", _ColorBar);
    f("_BrushButtons", _BrushButtons);
    f("_BusModelsPrefabs", _BusModelsPrefabs);
    for (const std::string& model : _BusModelsPrefabs) f.places(MgrResource::PrefixOf(ResourceRoot::PrefabRoot) + model);
    f("_ModelPos", _ModelPos);
    f("_PaintStation", _PaintStation);
    f("_StickerStation", _StickerStation);
    f.state("m_BuilderMode", m_BuilderMode);
    f.state("_CarModel", _CarModel);
    f.state("_CurrentBrush", _CurrentBrush);
    f.state("_AreaPaint", _AreaPaint);
    f.state("m_RightButtonPos", m_RightButtonPos);
    f.state("m_Moving", m_Moving);
}

// Both steps are guarded, so being enabled again makes neither a second model nor a second save
// handler.
void MS_Builder::OnEnable() {
    if (!_CarModel) InitCarModel();
    if (!m_SaveHandle)
        m_SaveHandle = App::MgrLevel().Event_BeforeLoad.Add(*this, [this](std::string level) { SaveBus(level); });
}

// The first mode is set up by hand: m_BuilderMode begins as Paint, so _BuilderMode(Paint) would
// return at once without showing a station or selecting a brush.
void MS_Builder::Start() {
    AdapterIphoneX();
    InitModeButton();
    App::MgrAudio().PlayMusic("196_loop6_sunny-road-trip_0012", 0.2f);
    if (_StickerStation) _StickerStation->SetActive(false);
    if (_PaintStation) _PaintStation->SetActive(true);
    if (!_BrushButtons.empty() && _BrushButtons[0]) _BrushButtons[0]->SelectBrush();
}

// The bus ID is the index into _BusModelsPrefabs; one out of range falls back to model 0, so with
// three models ID 5 shows the first. _CarModel and _AreaPaint stay null until the callback has
// run, which is why other methods test them.
void MS_Builder::InitCarModel() {
    const int32_t id = App::MgrData()._Bus._ID;
    if (_BusModelsPrefabs.empty()) {
        Log::Error("MS_Builder: no bus models");
        return;
    }
    size_t index = size_t(id);
    if (id < 0 || index >= _BusModelsPrefabs.size()) {
        Log::Warning("MS_Builder: no model for bus " + std::to_string(id) + ", showing bus 0");
        index = 0;
    }
    Entity* parent = _ModelPos ? _ModelPos.get() : (_Carry ? _Carry.get() : nullptr);
    Ref<MS_Builder> self(*this);
    App::MgrPrefab().Create(parent, _BusModelsPrefabs[index], Vec3{}, [self](Entity& model) {
        if (!self) return;
        self->_CarModel = model.GetComponentInChildren<BusModel>(true);
        self->_AreaPaint = model.GetComponentInChildren<AreaPaint>(true);
        if (!self->_CarModel || !self->_AreaPaint)
            Log::Error("MS_Builder: the bus model '" + model.name + "' has no BusModel or AreaPaint");
        // A model that arrives after start (a streamed template) takes the chosen colour and
        // tool now.
        if (self->_ColorBar && self->_ColorBar->m_MgrScene) self->_ColorBar->SelectColor(self->_ColorBar->m_CurrentID);
        if (self->_CurrentBrush) self->_CurrentBrush->SelectBrush();
    }, PrefabFrom::Auto);
}

// The order matters: strokes are finished, the texture is fetched, Painted is asked while the
// canvas is still without the outline, and then BakeOutline changes the canvas. The texture goes
// to the game data even when nothing was painted; the archive copy is made just for a painted bus.
void MS_Builder::SaveBus(const std::string& /*level*/) {
    // The handler takes itself off first, so a further load event doesn't bake the same canvas
    // twice.
    if (m_SaveHandle) App::MgrLevel().Event_BeforeLoad.Remove(m_SaveHandle);
    m_SaveHandle = 0;
    if (!_AreaPaint) return;
    // What is kept is what was there at the tap: a finger still painting while the scene
    // fades would reach the bus and cut through the outline laid in below, and the picture
    // kept for the grown-ups would miss it.
    _AreaPaint->Finish();
    auto tex = _AreaPaint->GetPaintTexture();
    const bool painted = _CarModel && _CarModel->Painted();
    if (_CarModel) _CarModel->BakeOutline();
    App::MgrData()._BusBodyTex = tex;
    if (!painted || !tex) return;
    // The grown-ups' copy is encoded and written off the main thread, from a copy of the pixels.
    auto pixels = std::make_shared<std::vector<uint8_t>>(tex->GetRawTextureData().begin(), tex->GetRawTextureData().end());
    const int w = tex->width(), h = tex->height();
    JobQueue::Submit(pixels, [pixels, w, h, folder = PaintingArchive::Folder()](const JobContext&) {
        PaintingArchive::Save(*pixels, w, h, folder);
    }, nullptr);
}

void MS_Builder::AdapterIphoneX() {
    Ref<MS_Builder> self(*this);
    Detection::DetectionDeviceModel([self] {
        if (!self) return;
        self->m_RightButtonPos = {-3.82f, 0, 0};
        if (self->_RightModeButton) self->_RightModeButton->transform().localPosition(self->m_RightButtonPos);
        if (self->_LeftModeButton) self->_LeftModeButton->transform().localPosition({3.82f, 0, 0});
        if (self->_NextLevel) self->_NextLevel->transform().localPosition(self->m_RightButtonPos + Vec3{0, 6.6f, 0});
    });
}

// Old listeners come off first, so calling this again, as OnCarryMoveEnd does, doesn't leave a
// button answering twice.
void MS_Builder::InitModeButton() {
    RemoveModeButtons();
    if (_RightModeButton)
        m_RightHandle = UIEventListener::Get(*_RightModeButton)->onClick.Add(*this, [this](Entity&) { OnRightButton(); });
    if (_LeftModeButton)
        m_LeftHandle = UIEventListener::Get(*_LeftModeButton)->onClick.Add(*this, [this](Entity&) { OnLeftButton(); });
    if (_NextLevel)
        m_NextHandle = UIEventListener::Get(*_NextLevel)->onClick.Add(*this, [this](Entity&) { OnNextButton(); });
}

void MS_Builder::RemoveModeButtons() {
    if (_RightModeButton && m_RightHandle) UIEventListener::Get(*_RightModeButton)->onClick.Remove(m_RightHandle);
    if (_LeftModeButton && m_LeftHandle) UIEventListener::Get(*_LeftModeButton)->onClick.Remove(m_LeftHandle);
    if (_NextLevel && m_NextHandle) UIEventListener::Get(*_NextLevel)->onClick.Remove(m_NextHandle);
    m_RightHandle = m_LeftHandle = m_NextHandle = 0;
}

void MS_Builder::OnRightButton() {
    if (_RightModeButton) App::MgrTool().TweenPress(*_RightModeButton, 0.2f, 1.2f);
    if (m_BuilderMode == BuilderMode::Paint) _BuilderMode(BuilderMode::Paster);
    App::MgrAudio().Play("press_instudio", false, 1, 1);
    // With the listeners off, further clicks are ignored until OnCarryMoveEnd wires the buttons
    // again.
    RemoveModeButtons();
}

void MS_Builder::OnLeftButton() {
    if (_LeftModeButton) App::MgrTool().TweenPress(*_LeftModeButton, 0.2f, 1.2f);
    if (m_BuilderMode == BuilderMode::Paster) _BuilderMode(BuilderMode::Paint);
    App::MgrAudio().Play("press_instudio", false, 1, 1);
    RemoveModeButtons();
}

void MS_Builder::OnNextButton() {
    if (_NextLevel) {
        // The pulse is destroyed at once, before the shake starts, so the two don't drive the
        // button together.
        if (auto* pulse = _NextLevel->GetComponent<TweenScale>()) Scene::Get().DestroyImmediate(pulse);
        App::MgrTool().TweenShake(*_NextLevel, 0);
    }
    _BuilderMode(BuilderMode::End);
    App::MgrAudio().Play("press", false, 1, 1);
    RemoveModeButtons();
}

// Goes with the fades: a button faded to alpha 0 would still have colliders to catch touches, so
// they are switched separately. A null entity is ignored.
void MS_Builder::SetColliderEnabled(Entity* e, bool on) {
    if (!e) return;
    for (Collider2D* c : e->GetComponents<Collider2D>()) c->enabled(on);
}

namespace {
// The Begin form of a UI tween, started after `delay`; the delay is the tween's own again after.
template <class T, class V>
void After(Entity& e, float delay, float duration, V to) {
    T* t = e.GetComponent<T>();
    if (!t) t = e.AddComponent<T>();
    const float own = t->delay;
    t->delay = delay;
    T::Begin(e, duration, to);
    t->delay = own;
}
}  // namespace

// Asking for the current mode does nothing. The new mode is stored last, and OnCarryMoveEnd reads
// it after the slide to choose the station to hide.
void MS_Builder::_BuilderMode(BuilderMode mode) {
    if (mode == m_BuilderMode) return;
    auto centre = [this](size_t i) { return i < _ModeCenters.size() && _ModeCenters[i] ? _ModeCenters[i]->transform().position() : Vec3{}; };
    auto fade = [](Ref<Entity>& e, float alpha, float delay) {
        if (e) After<TweenAlpha>(*e, delay, 0.5f, alpha);
    };
    auto glide = [this](float delay, Vec3 to, float scale) {
        if (!_NextLevel) return;
        After<TweenPosition>(*_NextLevel, delay, 0.5f, to);
        After<TweenScale>(*_NextLevel, delay, 0.5f, Vec3{scale, scale, scale});
    };
    switch (mode) {
        case BuilderMode::End:
            if (_CarModel) _CarModel->EndAction();
            App::MgrLevel().Load("select_exp", 0.5f, LoadType::LoadingCacheStreamFadeAsync);
            break;
        case BuilderMode::Paster: {
            if (_AreaPaint) _AreaPaint->_DrawMode(AreaPaint::DrawMode::Stop);
            fade(_LeftModeButton, 1, 0);
            SetColliderEnabled(_LeftModeButton.get(), true);
            fade(_RightModeButton, 0, 0);
            SetColliderEnabled(_RightModeButton.get(), false);
            // The next button takes the place of the fading right button at full size; the Paint
            // branch sends it back up to y 6.6 at 0.7 scale.
            if (_RightModeButton) glide(0.2f, _RightModeButton->transform().localPosition(), 1);
            // Shown before the slide, so the station is there while it comes into view; the paint
            // station stays until OnCarryMoveEnd.
            if (_StickerStation) _StickerStation->SetActive(true);
            // The carry is shifted by the centre's offset from (0, -6.2): with the carry at x 0
            // and the sticker centre at x 20, the carry goes to x -20, which brings a centre
            // riding on it to x 0.
            if (_Carry) CarryMove(_Carry->transform().position() - centre(1) + Vec3{0, -6.2f, 0});
            break;
        }
        case BuilderMode::Paint: {
            if (_PaintDrag) _PaintDrag->RePos();
            if (_PaintStation) _PaintStation->SetActive(true);
            if (_CurrentBrush)
                _CurrentBrush->SelectBrush();
            else if (!_BrushButtons.empty() && _BrushButtons[0])
                _BrushButtons[0]->SelectBrush();
            fade(_LeftModeButton, 0, 0);
            SetColliderEnabled(_LeftModeButton.get(), false);
            // The next button leaves this spot after 0.2 s and takes 0.5 s, so the right button
            // waits 0.7 s and fades in once the place is free.
            fade(_RightModeButton, 1, 0.7f);
            SetColliderEnabled(_RightModeButton.get(), true);
            if (_RightModeButton) glide(0.2f, {_RightModeButton->transform().localPosition().x, 6.6f, 0}, 0.7f);
            if (_Carry) CarryMove(_Carry->transform().position() - centre(0) + Vec3{0, -6.2f, 0});
            break;
        }
    }
    m_BuilderMode = mode;
}

void MS_Builder::CarryMove(Vec3 pos) {
    if (!_Carry) return;
    App::MgrAudio().MultPlay("conveyor_short", 1, 1);
    const int fuck = LayerFromName("Fuck");
    m_CarryColliders.clear();
    for (Collider2D* c : _Carry->GetComponentsInChildren<Collider2D>(true)) {
        // Colliders already off are left out of the list, so OnCarryMoveEnd doesn't turn on
        // something that was off before the slide.
        if (c->entity().layer == fuck || !c->enabled()) continue;
        c->enabled(false);
        m_CarryColliders.emplace_back(*c);
    }
    const Vec3 from = _Carry->transform().position();
    const float dx = pos.x - from.x;
    auto move = [](Entity& e, Vec3 to, float speed) {
        const float time = Vec3::Distance(e.transform().position(), to) / speed;
        return Tween::MoveTo(e, to, time)->SetEase(Ease::Linear);
    };
    m_Moving = true;
    Ref<MS_Builder> self(*this);
    move(*_Carry, pos, 30)->OnComplete([self] {
        if (self) self->OnCarryMoveEnd();
    });
    // The backdrop moves less than the carry but for as long when the slide is level: for a dx of
    // 60 the carry takes 60 / 30 = 2 s, the sky 3 / 1.5 = 2 s and the house 6 / 3 = 2 s.
    if (_Sky) {
        Vec3 p = _Sky->transform().position();
        move(*_Sky, {p.x + dx / 20, p.y, p.z}, 1.5f);
    }
    if (_House) {
        Vec3 p = _House->transform().position();
        move(*_House, {p.x + dx / 10, p.y, p.z}, 3);
    }
}

void MS_Builder::OnCarryMoveEnd() {
    m_Moving = false;
    // A collider may have been destroyed during the slide, hence the test.
    for (Ref<Collider2D>& c : m_CarryColliders)
        if (c) c->enabled(true);
    m_CarryColliders.clear();
    // The station that slid away is put aside until the carry brings it back.
    if (m_BuilderMode == BuilderMode::Paster && _PaintStation) _PaintStation->SetActive(false);
    if (m_BuilderMode == BuilderMode::Paint && _StickerStation) _StickerStation->SetActive(false);
    InitModeButton();
}

}  // namespace sr
