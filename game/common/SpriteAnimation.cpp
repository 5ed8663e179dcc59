/*
 * Steps a UI sprite through the atlas sprites that share a prefix. Play rebuilds the frame list,
 * sets the timer and shows a frame; Update then moves _Index on when _TempDelta outgrows the
 * frame's hold time, and Show writes the matching name to the sprite. All of it works through
 * _Sprite, which RebuildSpriteList looks up, so Start calls that first. Being hidden is separate
 * from playing and is carried by the sprite's alpha alone.
 */
#include "game/common/SpriteAnimation.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/ui/UISprite.h"

namespace sr {

SR_COMPONENT(SpriteAnimation);

void SpriteAnimation::Reflect(Fields& f) {
    f("m_Delay", m_Delay);
    f("m_Prefix", m_Prefix);
    f("m_Loop", m_Loop);
    f("m_AutoPlay", m_AutoPlay);
    f("m_StartHide", m_StartHide);
    f("m_PixelPerfect", m_PixelPerfect);
    f("m_LastFrameType", m_LastFrameType);
    f("m_DefaultDelta", m_DefaultDelta);
    f("m_StartFrame", m_StartFrame);
    f("m_FixedDeltas", m_FixedDeltas);
    f.state("_Active", _Active);
    f.state("_Index", _Index);
    f.state("_SpriteNames", _SpriteNames);
    f.state("_TempDelta", _TempDelta);
    f.state("_IsForward", _IsForward);
}

void SpriteAnimation::m_NamePrefix(const std::string& prefix) {
    if (prefix == m_Prefix) return;
    m_Prefix = prefix;
    RebuildSpriteList();
}

// The comparison with 0 is exact, so a half-faded sprite counts as shown, and so does a component
// that has no sprite.
bool SpriteAnimation::m_IsHide() const { return _Sprite && _Sprite->alpha() == 0.f; }

void SpriteAnimation::RebuildSpriteList() {
    if (!_Sprite) _Sprite = GetComponent<UISprite>();
    _SpriteNames.clear();
    if (UISprite* sprite = _Sprite.get())
        if (auto atlas = sprite->atlas()) {
            for (const auto& [name, s] : atlas->sprites)
                if (name.compare(0, m_Prefix.size(), m_Prefix) == 0) _SpriteNames.push_back(name);
            // Text order, not number order: "sparkle_10" sorts before "sparkle_2", so numbered
            // frames need leading zeros.
            std::sort(_SpriteNames.begin(), _SpriteNames.end());
        }
    // Filled only while empty: after a change of prefix the old times stay, and HoldOf covers
    // frames beyond their end.
    if (m_FixedDeltas.empty()) FixDeltas();
}

void SpriteAnimation::FixDeltas() { m_FixedDeltas.assign(_SpriteNames.size(), m_DefaultDelta); }

void SpriteAnimation::Start() {
    RebuildSpriteList();
    if (m_LastFrameType == LastFrameType::Empty || m_LastFrameType == LastFrameType::FirstFrame) m_Loop = false;
    if (m_StartHide && _Sprite) _Sprite->alpha(0);
    if (m_AutoPlay) Play(true);
}

void SpriteAnimation::Play(bool isForward) {
    _IsForward = isForward;
    RebuildSpriteList();
    StartRoutine(IE_Appear(Ref<SpriteAnimation>(*this), m_Delay));
    _Active = true;
    // Starting below zero makes the first frame wait out the delay too: with m_Delay 0.5 and a
    // hold of 0.1 it changes after about 0.6 s.
    _TempDelta = -m_Delay;
    const int32_t last = int32_t(_SpriteNames.size()) - 1;
    // Backward play from index 0 jumps to the end (index 4 of 5 frames); from another index it
    // carries on from there.
    if (isForward) _Index = m_StartFrame;
    else if (_Index == 0) _Index = std::max(last, 0);
    Show(_Index, false);
}

Routine SpriteAnimation::IE_Appear(Ref<SpriteAnimation> self, float delay) {
    co_await WaitForSeconds(delay);
    if (self) self->Appear();
}

float SpriteAnimation::HoldOf(int32_t frame) const {
    // A designer's list shorter than the frames holds the rest for the default time.
    if (frame >= 0 && size_t(frame) < m_FixedDeltas.size()) return m_FixedDeltas[size_t(frame)];
    return m_DefaultDelta;
}

void SpriteAnimation::Update() {
    if (!_Active || _SpriteNames.size() < 2) return;
    _TempDelta += Time::deltaTime();
    if (m_FixedDeltas.size() < 2) return;
    if (_TempDelta <= HoldOf(_Index)) return;
    _TempDelta = 0;
    _Index += _IsForward ? 1 : -1;
    if (_Index >= int32_t(_SpriteNames.size()) || _Index < 0) {
        // Run off either end without looping, Null leaves the last picture standing, because the
        // return below skips Show; Empty hides that picture.
        if (m_LastFrameType == LastFrameType::FirstFrame) Stop();
        else if (m_LastFrameType == LastFrameType::Empty && _Sprite) _Sprite->alpha(0);
        _Index = m_StartFrame;
        _Active = m_Loop;
        if (!m_Loop) return;
    }
    Show(_Index, m_PixelPerfect);
}

void SpriteAnimation::Show(int32_t frame, bool pixelPerfect) {
    UISprite* sprite = _Sprite.get();
    if (!sprite || frame < 0 || size_t(frame) >= _SpriteNames.size()) return;
    sprite->spriteName(_SpriteNames[size_t(frame)]);
    if (pixelPerfect) sprite->MakePixelPerfect();
}

void SpriteAnimation::Stop() {
    _Active = false;
    _Index = 0;
    Show(0, false);
}

// Unlike Stop(), this also makes the sprite opaque, so it can end an animation that is still
// hidden.
void SpriteAnimation::Stop(int32_t frame) {
    _Active = false;
    _Index = frame;
    Show(frame, m_PixelPerfect);
    if (_Sprite) _Sprite->alpha(1);
}

void SpriteAnimation::Appear() {
    if (_Sprite) _Sprite->alpha(1);
}

void SpriteAnimation::Disappear() {
    if (_Sprite) _Sprite->alpha(0);
}

}  // namespace sr
