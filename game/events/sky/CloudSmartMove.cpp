/*
 * Drifts a cloud across a band centred on the camera and wraps it to the opposite edge when it
 * falls outside. Start sets the speed, the height and the band's width; FixedUpdate moves, wraps
 * and sometimes hides the cloud, and a delayed call brings a hidden one back.
 */
#include "game/events/sky/CloudSmartMove.h"

#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/App.h"
#include "game/core/MgrTool.h"

namespace sr {

SR_COMPONENT(CloudSmartMove);

void CloudSmartMove::Reflect(Fields& f) {
    f("_MoveWidth", _MoveWidth);
    f("_MinSpeed", _MinSpeed);
    f("_MaxSpeed", _MaxSpeed);
    f.state("m_Speed", m_Speed);
    f.state("m_Y", m_Y);
    f.state("m_HideFlag", m_HideFlag);
}

void CloudSmartMove::Start() {
    m_Transform = entity();
    m_Sprite = GetComponent<SpriteRenderer>();
    m_Speed = Random::Range(_MinSpeed, _MaxSpeed);
    m_Y = Random::Range(5.f, 11.f);
    if (Camera* cam = Camera::main()) {
        m_Camera = cam->entity();
        // Overwrites the authored width, so this must run once per cloud. On a 16:9 screen 80
        // becomes 80 / 1.333 * 1.778, about 106.7.
        _MoveWidth = _MoveWidth / (4.f / 3.f) * cam->aspect();
    }
}

void CloudSmartMove::FixedUpdate() {
    if (m_HideFlag) return;
    transform().Translate({m_Speed * Time::fixedDeltaTime(), 0, 0});
    if (!m_Camera) return;
    const Vec3 c = m_Camera->transform().position();
    const float x = transform().position().x;
    // With a width of 80 and the camera at x = 10, a cloud past 50 goes to -30. The comparison is
    // strict, so a cloud placed on an edge is not meant to wrap straight back.
    if (x - c.x > _MoveWidth / 2) PlaceAt(c.x - _MoveWidth / 2);
    else if (c.x - x > _MoveWidth / 2) PlaceAt(c.x + _MoveWidth / 2);
    else return;
    Renew();
    // About three wraps in ten go on to hide the cloud.
    if (Random::value() <= 0.7f) return;
    if (m_Sprite) m_Sprite->enabled(false);
    m_HideFlag = true;
    Ref<CloudSmartMove> self(*this);
    App::MgrTool().YieldMethod(entity(), 3, [self] {
        if (!self) return;
        if (self->m_Sprite) self->m_Sprite->enabled(true);
        self->m_HideFlag = false;
        if (self->m_Camera) self->PlaceAt(self->m_Camera->transform().position().x - self->_MoveWidth / 2);
        self->Renew();
    });
}

// Callers check m_Camera first. Height follows the camera only here, not while the cloud drifts.
void CloudSmartMove::PlaceAt(float x) {
    const Vec3 c = m_Camera->transform().position();
    transform().position({x, c.y + m_Y, transform().position().z});
}

void CloudSmartMove::Renew() {
    m_Speed = Random::Range(_MinSpeed, _MaxSpeed);
    const float s = Random::Range(0.8f, 1.2f);
    transform().localScale({s, s, s});
}

}  // namespace sr
