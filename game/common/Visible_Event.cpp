/*
 * Ties the visibility of one entity to an effect on another. Start looks up the part of _Go that
 * _VisibleType selects, turns it off and subscribes to the relay on _Visible; from then on each
 * notice reaches Event, which sets that part on or off. Only the reference for the type chosen at
 * Start is filled, so a later change of _VisibleType finds nothing to switch for the component
 * types. OnDestroy takes both handlers off the relay again.
 */
#include "game/common/Visible_Event.h"

#include "engine/anim/Animator.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Renderer.h"
#include "game/common/VisibleEvent.h"

namespace sr {

SR_COMPONENT(Visible_Event);

namespace {
// One visible renderer is enough; an entity without renderers counts as unseen.
bool Seen(const Entity& e) {
    for (Renderer* r : e.GetComponents<Renderer>())
        if (r->isVisible()) return true;
    return false;
}
}  // namespace

void Visible_Event::Start() {
    // With nothing to watch, the effect is left as the designer set it rather than turned off.
    if (!_Visible) return;
    m_HasGo = bool(_Go);
    if (_Go) {
        auto missing = [this](const char* what) {
            Log::Warning("Visible_Event on '" + entity().name + "': '" + _Go->name + "' has no " + what);
        };
        switch (_VisibleType) {
            case VisibleType::ParticleEmission:
                m_PS = _Go->GetComponent<ParticleSystem>();
                if (m_PS) m_PS->emissionEnabled = false;
                else missing("ParticleSystem");
                break;
            case VisibleType::EntityActive:
                // This may switch off the entity that holds this component. Start still runs to
                // its end, so the handlers below are added all the same.
                _Go->SetActive(false);
                break;
            case VisibleType::Animation:
                m_Ani = _Go->GetComponent<Animator>();
                if (m_Ani) m_Ani->enabled(false);
                else missing("Animator");
                break;
            case VisibleType::BoneAni:
                m_SA = _Go->GetComponent<SkeletonAnimation>();
                if (m_SA) m_SA->enabled(false);
                else missing("SkeletonAnimation");
                break;
        }
    }
    if (!_Visible->GetComponent<Renderer>())
        Log::Warning("Visible_Event on '" + entity().name + "': the watched '" + _Visible->name +
                     "' has no renderer, so its effect stays off");
    VisibleEvent& relay = VisibleEvent::Get(*_Visible);
    m_Relay = &relay;
    // Weak: the relay may outlive this component.
    Ref<Visible_Event> self(this);
    m_OnInvisible = relay.Event_BecameInvisible.Add(*this, [self] {
        if (self) self->Event(false);
    });
    m_OnVisible = relay.Event_BecameVisible.Add(*this, [self] {
        if (self) self->Event(true);
    });
    // Made mid-frame after the visibility pass: no change will come for what is seen already.
    if (Seen(*_Visible)) Event(true);
}

// Each reference is tested at every notice, because the component may have been missing at Start:
// with type Animation and no Animator on _Go, m_Ani stays empty and the call does nothing.
void Visible_Event::Event(bool isVisible) {
    if (!m_HasGo) return;
    switch (_VisibleType) {
        case VisibleType::ParticleEmission:
            if (m_PS) m_PS->emissionEnabled = isVisible;
            break;
        case VisibleType::EntityActive:
            if (_Go) _Go->SetActive(isVisible);
            break;
        case VisibleType::Animation:
            if (m_Ani) m_Ani->enabled(isVisible);
            break;
        case VisibleType::BoneAni:
            if (m_SA) m_SA->enabled(isVisible);
            break;
    }
}

void Visible_Event::OnDestroy() {
    // Empty when Start returned early for want of _Visible, in which case no handler was added.
    if (!m_Relay) return;
    m_Relay->Event_BecameInvisible.Remove(m_OnInvisible);
    m_Relay->Event_BecameVisible.Remove(m_OnVisible);
}

void Visible_Event::Reflect(Fields& f) {
    f("_VisibleType", _VisibleType);
    f("_Visible", _Visible);
    f("_Go", _Go);
    f.state("m_PS", m_PS);
    f.state("m_Ani", m_Ani);
    f.state("m_SA", m_SA);
}

}  // namespace sr
