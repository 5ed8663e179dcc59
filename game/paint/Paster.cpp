/*
 * Runs a sticker's press, drop and way home. Trigger events from the collider named "Body" keep a
 * flag, and on release that flag together with the paint area's own test chooses between Drop and
 * Return. A press raises the sorting order by 10, and either ending lowers it by 10 after its
 * animation, so the two must stay paired. The tray position both endings use is taken in Start.
 */
#include "game/paint/Paster.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenPosition.h"
#include "engine/tween/TweenScale.h"
#include "engine/ui/UIEvents.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"
#include "game/paint/AreaPaint.h"
#include "game/paint/BusModel.h"
#include "game/paint/MS_Builder.h"
#include "game/paint/PaintTextures.h"

namespace sr {

SR_COMPONENT(Paster);

void Paster::Reflect(Fields& f) {
    DragObject::Reflect(f);
    f("_Texture", _TextureName);
    f.state("m_StartPos", m_StartPos);
    f.state("m_CanPaster", m_CanPaster);
}

void Paster::Awake() {
    // A texture set beforehand wins over the name.
    if (!_Texture && !_TextureName.empty()) {
        _Texture = LoadReadableTexture(_TextureName);
        if (!_Texture) Log::Warning("Paster '" + entity().name + "': no sticker picture '" + _TextureName + "'");
    }
}

void Paster::Start() {
    m_MgrScene = dynamic_cast<MS_Builder*>(&App::MgrScene());
    // Local position, because Drop and Return put the sticker back relative to its parent.
    m_StartPos = transform().localPosition();
    m_Sprite = GetComponent<SpriteRenderer>();
}

void Paster::Order(int by) {
    if (m_Sprite) m_Sprite->sortingOrder += by;
}

void Paster::OnPress(bool isDown) {
    if (isDown) {
        // One finger at a time: a second finger's press or release leaves the sticker alone.
        if (m_Pressed) return;
        App::MgrAudio().MultPlay("sticker_pulloff", 1, 1);
        Order(10);
        TweenScale::Begin(entity(), 0.2f, {1, 1, 1});
    } else {
        if (!m_Pressed || UIEvents::currentTouchID() != m_TouchID) return;
        if (m_CanPaster && LandsOnBody())
            Drop();
        else
            Return();
    }
    // Both early returns above leave before this call, so the base class never hears of a finger
    // that was ignored.
    DragObject::OnPress(isDown);
}

// Tests a single point, the sticker's own position, which is also where Drop stamps. Touching the
// body's collider is not enough, as the point may still lie over a hole. Without a builder scene
// the answer is no and the sticker goes home.
bool Paster::LandsOnBody() const {
    MS_Builder* scene = m_MgrScene.get();
    return scene && scene->_AreaPaint && scene->_AreaPaint->CanStick(transform().position());
}

void Paster::Drop() {
    App::MgrTool().TweenPress(entity(), 0.2f, 1.2f);
    Ref<Paster> self(*this);
    // The delayed calls hold a Ref and test it, since the sticker may be gone when they run.
    App::MgrTool().YieldMethod(entity(), 0.2f, [self] {
        if (!self) return;
        App::MgrAudio().MultPlay("sticker_pullup", 1, 1);
        MS_Builder* scene = self->m_MgrScene.get();
        if (scene && scene->_AreaPaint) {
            scene->_AreaPaint->UsePaster(self->_Texture, false);
            scene->_AreaPaint->Paster(self->transform().position(), 0);
        }
        if (scene && scene->_CarModel) scene->_CarModel->BindingAction();
    });
    // Has to run after the stamp at 0.2 s, which reads the sticker's position; moving it home
    // earlier would stamp at the tray.
    App::MgrTool().YieldMethod(entity(), 0.25f, [self] {
        if (!self) return;
        self->transform().localPosition(self->m_StartPos);
        // Starts from nothing and grows to 0.7, the size in the tray; a press enlarges it to 1.
        self->transform().localScale({0, 0, 0});
        TweenScale::Begin(self->entity(), 0.2f, {0.7f, 0.7f, 0.7f});
        self->Order(-10);
    });
}

void Paster::Return() {
    TweenPosition::Begin(entity(), 0.3f, m_StartPos);
    TweenScale::Begin(entity(), 0.3f, {0.7f, 0.7f, 0.7f});
    Ref<Paster> self(*this);
    // The sticker keeps its raised order until the 0.3 s glide is over, so it is not drawn lower
    // halfway home.
    App::MgrTool().YieldMethod(entity(), 0.3f, [self] {
        if (self) self->Order(-10);
    });
}

void Paster::OnTriggerEnter2D(Collider2D& other) {
    if (other.entity().name == "Body") m_CanPaster = true;
}

void Paster::OnTriggerExit2D(Collider2D& other) {
    if (other.entity().name == "Body") m_CanPaster = false;
}

}  // namespace sr
