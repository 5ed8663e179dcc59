/*
 * Listens on two triggers: the wide one starts the skeleton's animation, the box's own one fires
 * the burst. The burst handler stores the bus and its `_PropsTr`, then calls
 * GiftBoxExplosionEvent, which hides the box, shows the burst for 1 s and creates one random gift.
 * The gift's callback copies `_Target` into it and releases it. Each handler clears its trigger's
 * event once used, which is what makes the box work one time.
 */
#include "game/events/collectibles/GiftBox.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/events/collectibles/Gift.h"

namespace sr {

SR_COMPONENT(GiftBox);

void GiftBox::Reflect(Fields& f) {
    f("_GiftBox", _GiftBox);
    f("_TriggerRange", _TriggerRange);
    f("_ExplosionPs", _ExplosionPs);
    f("_Target", _Target);
    f("_Gift", _Gift);
    f.state("m_Ani", m_Ani);
    for (const std::string& g : _Gift) f.places("Prefabs/" + g);
    MgrAudio::Plays(f, {"mud_splat_cake"});
}

void GiftBox::Start() {
    if (_GiftBox) m_Ani = _GiftBox->GetComponent<SkeletonAnimation>();
    if (_TriggerRange)
        Collider2DEvent::Get(*_TriggerRange).Event_TriggerEnter2D.Add(*this, [this](Entity& go, Collider2D& other) {
            if (!other.entity().CompareTag(TagName::_Bus)) return;
            if (Bus* bus = other.entity().GetComponentInParent<Bus>()) m_Bus = *bus;
            if (m_Ani) m_Ani->SetAnimation(0, "animation2", true);
            Collider2DEvent::Get(go).Event_TriggerEnter2D.Clear();
        });
    if (_GiftBox)
        Collider2DEvent::Get(*_GiftBox).Event_TriggerEnter2D.Add(*this, [this](Entity& go, Collider2D& other) {
            if (!other.entity().CompareTag(TagName::_Bus)) return;
            // A bus that reached the box without crossing the wider trigger is the bus too.
            Bus* bus = other.entity().GetComponentInParent<Bus>();
            // Leaving before anything is cleared keeps the box armed.
            if (!bus) return;
            m_Bus = *bus;
            App::MgrAudio().Play("mud_splat_cake", false, 1, 1);
            // Must be stored before the burst, since the gift is given it when its template
            // arrives.
            _Target = bus->_PropsTr;
            Collider2DEvent::Get(go).Event_TriggerEnter2D.Clear();
            // Without this, a bus reaching the wide trigger afterwards would still start the
            // animation of a burst box.
            if (_TriggerRange) Collider2DEvent::Get(*_TriggerRange).Event_TriggerEnter2D.Clear();
            GiftBoxExplosionEvent();
        });
}

void GiftBox::GiftBoxExplosionEvent() {
    if (_GiftBox) _GiftBox->SetActive(false);
    if (_ExplosionPs) {
        _ExplosionPs->SetActive(true);
        Ref<Entity> burst = _ExplosionPs;
        App::MgrTool().YieldMethod(entity(), 1, [burst] {
            if (burst) burst->SetActive(false);
        });
    }
    if (m_Bus) m_Bus->RandomPlayDinoState(true);
    if (_Gift.empty()) return;
    // The pick indexes `_Gift` directly, hence the return for an empty list just above.
    const std::string& name = _Gift[size_t(Random::Range(0, int(_Gift.size())))];
    // The template may arrive after the box is gone.
    Ref<GiftBox> self(*this);
    App::MgrPrefab().Create(&entity(), name, Vec3{}, [self](Entity& made) {
        if (!self) return;
        if (auto* gift = made.GetComponent<Gift>()) {
            gift->_Target = self->_Target;
            gift->MoveToBus();
        }
    }, PrefabFrom::Auto);
}

}  // namespace sr
