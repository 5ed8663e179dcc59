#include "game/driving/EatLolly.h"

#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrTool.h"
#include "game/driving/Dino.h"
#include "game/driving/Platform.h"

namespace sr {

SR_COMPONENT(EatLolly);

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
        effect.transform().SetParent(nullptr, true);
        effect.SetActive(true);
        Destroy(&effect, 1.f);
    }
    App::MgrTool().TweenShake(entity(), 0);
}

}  // namespace sr
