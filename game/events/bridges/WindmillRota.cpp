/*
 * Turns the sails in Update, while a click raises the shared speed and sets the flag that makes
 * Update lower it again.
 */
#include "game/events/bridges/WindmillRota.h"

#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Time.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UIEventListener.h"

namespace sr {

SR_COMPONENT(WindmillRota);

void WindmillRota::Reflect(Fields& f) {
    f("_RotateSpeed", _RotateSpeed);
    f.state("m_AddRoate", m_AddRoate);
    f.state("m_CumTime", m_CumTime);
    f.method("OnClick", &WindmillRota::OnClick);
}

void WindmillRota::Start() {
    UIEventListener::Get(entity())->onClick.Add(*this, [this](Entity&) { OnClick(); });
}

void WindmillRota::Update() {
    auto* renderer = GetComponent<Renderer>();
    if (renderer && renderer->isVisible()) transform().Rotate({0, 0, 0.01f * float(_RotateSpeed)});
    if (m_AddRoate) {
        if (m_CumTime < 0.5f) {
            m_CumTime += Time::deltaTime();
        } else {
            m_CumTime = 0;
            _RotateSpeed -= 2;
            // The wind-down ends at the first value of 5 or less: 15 goes 13, 11, 9, 7, 5.
            if (_RotateSpeed <= 5) m_AddRoate = false;
        }
    } else {
        m_CumTime = 0;
    }
}

void WindmillRota::OnClick() {
    // Tested before the addition, so 50 still becomes 55, while 51 and above refuse the click.
    if (_RotateSpeed > 50) return;
    _RotateSpeed += 5;
    m_AddRoate = true;
}

}  // namespace sr
