#include "game/driving/EatLolly.h"

#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/TweenPosition.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrTool.h"
#include "game/driving/Dino.h"
#include "game/driving/Platform.h"

namespace sr {

SR_COMPONENT(EatLolly);

namespace {
constexpr float kPassTime = 1.f;  // a seat inside the lollipop again this soon is the same pass
}  // namespace

void EatLolly::Reflect(Fields& f) {
    f("_Lolly", _Lolly);
    f("_LollyEfects", _LollyEfects);
    f.state("m_EatNum", m_EatNum);
}

void EatLolly::Start() {
    m_LollySR = GetComponent<SpriteRenderer>();
    Collider2DEvent::Get(entity()).Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& other) {
        OnSeatEnter(other);
    });
}

void EatLolly::OnSeatEnter(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Seat)) return;
    Platform* seat = other.entity().GetComponent<Platform>();
    if (!seat || seat->IsFree()) return;
    // The bite's shake resizes the trigger, which ends and starts the seat's contact again:
    // one seat bites once per pass.
    float now = Time::time();
    std::erase_if(m_Bitten, [now](const auto& b) { return !b.first || now - b.second > kPassTime; });
    for (const auto& b : m_Bitten)
        if (b.first.get() == seat) return;
    m_Bitten.emplace_back(seat, now);
    ++m_EatNum;
    if (m_EatNum >= int32_t(_Lolly.size())) {
        if (m_LollySR && !_Lolly.empty()) m_LollySR->SetSprite(_Lolly.back());
        return;
    }
    if (seat->_Dino) seat->_Dino->_DinoState(Dino::DinoState::Eat);
    if (m_LollySR) m_LollySR->SetSprite(_Lolly[size_t(m_EatNum)]);
    size_t bite = size_t(m_EatNum - 1);
    if (bite < _LollyEfects.size() && _LollyEfects[bite]) {
        Entity& effect = *_LollyEfects[bite];
        // Freed from the lollipop so its shake leaves the crumbs alone; a flight authored in
        // the lollipop's space is carried over into the world's.
        if (auto* fly = effect.GetComponent<TweenPosition>(); fly && !fly->worldSpace) {
            const Transform& from = entity().transform();
            fly->from = from.TransformPoint(fly->from);
            fly->to = from.TransformPoint(fly->to);
            fly->worldSpace = true;
        }
        effect.transform().SetParent(nullptr, true);
        effect.SetActive(true);
        Destroy(&effect, 1.f);
    }
    App::MgrTool().TweenShake(entity(), 0);
}

}  // namespace sr
