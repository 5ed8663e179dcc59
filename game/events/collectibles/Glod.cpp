/*
 * Finds its collider and animator in Start, takes the first contact with a bus that has a
 * `_PropsTr`, and starts the collect routine towards it. `m_GlodCo` doubles as the latch: once it
 * is null, further contacts return at once.
 */
#include "game/events/collectibles/Glod.h"

#include "engine/anim/Animator.h"
#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/driving/Bus.h"
#include "game/events/collectibles/CollectFlight.h"

namespace sr {

SR_COMPONENT(Glod);

void Glod::Reflect(Fields& f) {
    f("_Glod", _Glod);
    f("_Effect", _Effect);
    f("_Target", _Target);
    f("_OffestY", _OffestY);
    f.state("m_GlodCo", m_GlodCo);
    f.state("m_GlodAni", m_GlodAni);
    if (!_Effect.empty()) f.places("Prefabs/" + _Effect);
    MgrAudio::Plays(f, {"coin_magic", "item_collect_1"});
}

void Glod::Start() {
    m_GlodCo = GetComponent<Collider2D>();
    if (_Glod) m_GlodAni = _Glod->GetComponent<Animator>();
}

void Glod::OnTriggerEnter2D(Collider2D& other) {
    if (!m_GlodCo || !other.entity().CompareTag(TagName::_Bus)) return;
    Bus* bus = other.entity().GetComponentInParent<Bus>();
    // Checked before the collider is destroyed, so a contact without a place to fly to leaves the
    // coin collectable.
    if (!bus || !bus->_PropsTr) return;
    Destroy(m_GlodCo.get());
    m_GlodCo = nullptr;
    App::MgrAudio().Play("coin_magic", false, 1, 1);
    _Target = bus->_PropsTr;
    GlodMove();
}

void Glod::GlodMove() {
    if (m_GlodAni) m_GlodAni->Play("Rotate");
    CollectFlight coin;
    coin.flight = 0.8f;
    coin.hop = 0.4f;
    coin.waitUp = 0.4f;
    // 0.4 + 0.4 puts the effect at 0.8 s, just as the glide ends.
    coin.waitDown = 0.4f;
    coin.offsetY = _OffestY;
    coin.scales = false;
    StartRoutine(IE_CollectFlight(entity(), _Glod, _Target, _Effect, coin));
}

}  // namespace sr
