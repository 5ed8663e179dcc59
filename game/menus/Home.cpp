/*
 * Swaps two pictures, a closed and an open lock, and changes scene only from the open one.
 * `m_Lock` says which picture is current, and `m_PressLock` swallows presses and clicks for 0.5 s
 * after each accepted click. A click on the closed lock opens it and starts IE_Relock, which
 * closes it again; a click on the open one loads the next scene.
 */
#include "game/menus/Home.h"

#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenScale.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrLevel.h"
#include "game/core/MgrTool.h"
#include "game/menus/Detection.h"

namespace sr {

SR_COMPONENT(Home);

void Home::Reflect(Fields& f) {
    f("_LockSprite", _LockSprite);
    f("_UnlockSprite", _UnlockSprite);
    f("_NextLevel", _NextLevel);
    f.state("m_Lock", m_Lock);
    f.state("m_PressLock", m_PressLock);
    MgrAudio::Plays(f, {"button_press", "button_confirm"});
}

void Home::Start() {
    // The lock starts closed, so the open picture begins at zero size and `_Lock(false)` can grow
    // it from nothing.
    if (_UnlockSprite) _UnlockSprite->transform().localScale({0, 0, 0});
    Detection::DetectionDeviceModel(entity(), Detection::DeviceType::Home);
}

Entity* Home::CurrentPicture() const { return m_Lock ? _LockSprite.get() : _UnlockSprite.get(); }

void Home::OnPress(bool isDown) {
    if (m_PressLock) return;
    if (Entity* pic = CurrentPicture()) {
        float s = isDown ? 1.2f : 1.f;
        TweenScale::Begin(*pic, 0.2f, {s, s, s});
    }
}

void Home::OnClick() {
    if (m_PressLock) return;
    // The 0.5 s outlasts the 0.3 s tweens of `_Lock`, so OnPress cannot start a rival scale tween
    // while the lock is opening.
    m_PressLock = true;
    Ref<Home> self(*this);
    App::MgrTool().YieldMethod(entity(), 0.5f, [self] {
        if (self) self->m_PressLock = false;
    });
    if (m_Lock) {
        _Lock(false);
        App::MgrAudio().Play("button_press", false, 1, 1);
        StartRoutine(IE_Relock());
    } else {
        App::MgrAudio().Play("button_confirm", false, 1, 1);
        App::MgrLevel().Load(_NextLevel, 0.3f, LoadType::LoadingCacheStreamFadeAsync);
        if (_UnlockSprite) TweenScale::Begin(*_UnlockSprite, 0.2f, {1, 1, 1});
    }
}

Routine Home::IE_Relock() {
    // Counted from the opening tap: a tap at 1.5 s still goes on, one at 2.5 s meets a closed lock
    // and opens it again.
    co_await WaitForSeconds(2.f);
    _Lock(true);
}

void Home::_Lock(bool v) {
    m_Lock = v;
    Entity* show = v ? _LockSprite.get() : _UnlockSprite.get();
    Entity* hide = v ? _UnlockSprite.get() : _LockSprite.get();
    if (show) {
        // Hiding is done by scale and alpha alone, never by deactivating, so just the open picture
        // may need waking here.
        if (!v) show->SetActive(true);
        TweenScale::Begin(*show, 0.3f, {1, 1, 1});
        TweenAlpha::Begin(*show, 0.3f, 1.f);
        App::MgrTool().TweenShake(*show, 0.3f);
    }
    if (hide) {
        TweenScale::Begin(*hide, 0.3f, {0, 0, 0});
        TweenAlpha::Begin(*hide, 0.3f, 0.f);
    }
}

}  // namespace sr
