#pragma once
// A frame animation on a UI atlas sprite: the frames are the atlas's sprites whose names begin
// with a prefix, in name order, each held for its own time. Plays forward or backward, loops,
// and can end hidden or on the first frame.
//
//   { "type": "UISprite", "atlas": "promo", "spriteName": "sparkle_0" },
//   { "type": "SpriteAnimation", "m_Prefix": "sparkle_", "m_DefaultDelta": 0.08 }
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/Routine.h"

namespace sr {

class UISprite;

class SpriteAnimation : public Component {
public:
    enum class LastFrameType : int32_t { Null = 0, Empty = 1, FirstFrame = 2 };

    // --- designer settings ---
    float m_Delay = 0;
    std::string m_Prefix;
    bool m_Loop = true;
    bool m_AutoPlay = true;
    bool m_StartHide = false;
    bool m_PixelPerfect = false;
    LastFrameType m_LastFrameType = LastFrameType::Null;
    float m_DefaultDelta = 0.1f;
    int32_t m_StartFrame = 0;
    std::vector<float> m_FixedDeltas;

    // --- run-time state ---
    bool _Active = false;
    int32_t _Index = 0;
    Ref<UISprite> _Sprite;
    std::vector<std::string> _SpriteNames;
    float _TempDelta = 0;
    bool _IsForward = true;

    const std::string& m_NamePrefix() const { return m_Prefix; }
    void m_NamePrefix(const std::string& prefix);
    bool m_IsPlaying() const { return _Active; }
    bool m_IsHide() const;

    void Play(bool isForward);
    void Pause() { _Active = false; }
    void EndPause() { _Active = true; }
    void Stop();
    void Stop(int32_t frame);
    void Appear();
    void Disappear();
    void RebuildSpriteList();
    void FixDeltas();

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

protected:
    void Show(int32_t frame, bool pixelPerfect);
    float HoldOf(int32_t frame) const;
    static Routine IE_Appear(Ref<SpriteAnimation> self, float delay);
};

}  // namespace sr

SR_ENUM_NAMES(sr::SpriteAnimation::LastFrameType, {0, "Null"}, {1, "Empty"}, {2, "FirstFrame"});
