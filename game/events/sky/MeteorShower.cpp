/*
 * Launches shooting stars on a repeating timer while the bus is inside a trigger. OnEnter picks
 * the direction and starts the timer, and OnExit stops it. Each ShootingStar turn takes a free
 * star from the pool, skips, or builds a new one, and Fly then places and pushes it. A star's
 * m_isRestore flag is the signal between the two classes: the star raises it when free, and
 * Restore lowers it.
 */
#include "game/events/sky/MeteorShower.h"

#include "engine/core/Document.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"
#include "game/events/sky/ShootStar.h"

namespace sr {

SR_COMPONENT(MeteorShower);

void MeteorShower::Reflect(Fields& f) {
    f("_StarPre", _StarPre);
    f("_StarLists", _StarLists);
    f("_MaxStars", _MaxStars);
    f.state("m_Left", m_Left);
    f.state("m_isReturn", m_isReturn);
    f.method("ShootingStar", &MeteorShower::ShootingStar);
    if (!_StarPre.empty()) f.places(_StarPre);
    MgrAudio::Plays(f, {"whoosh-slide-swing-sweep"});
}

void MeteorShower::Start() {
    auto& relay = Collider2DEvent::Get(entity());
    relay.Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& o) { OnEnter(o); });
    relay.Event_TriggerExit2D.Add(*this, [this](Entity&, Collider2D& o) { OnExit(o); });
}

void MeteorShower::OnEnter(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    // A bus at or left of the shower's x sets m_Left, and Fly then pushes toward -x; a bus to the
    // right gives a push toward +x.
    m_Left = !(other.entity().transform().position().x - transform().position().x > 0);
    // Entering again would otherwise add a second timer and double the rate.
    CancelInvoke("ShootingStar");
    InvokeRepeating("ShootingStar", 0, 0.5f);
}

void MeteorShower::OnExit(Collider2D& other) {
    // Stars already in flight carry on; only new launches end.
    if (other.entity().CompareTag(TagName::_Bus)) CancelInvoke("ShootingStar");
}

void MeteorShower::ShootingStar() {
    const int a = Random::Range(-25, 26);
    const int b = Random::Range(2, 5);
    // Destroyed stars leave empty references, which must go before the loop below dereferences
    // each entry.
    std::erase_if(_StarLists, [](const Ref<ShootStar>& s) { return !s; });
    if (!_StarLists.empty()) {
        for (const Ref<ShootStar>& star : _StarLists) {
            if (!star->m_isRestore) continue;
            star->Restore();
            Fly(*star, a, b);
            m_isReturn = true;
            return;
        }
        // Holds growth back by one turn: after a reuse, the first turn with no free star only
        // clears the flag, and the next such turn, half a second later, may build one.
        if (m_isReturn) {
            m_isReturn = false;
            return;
        }
        if (int(_StarLists.size()) >= _MaxStars) return;
    }
    auto doc = Resources::LoadTemplate(_StarPre);
    if (!doc) {
        Log::Warning("MeteorShower \"" + entity().name + "\": no star template \"" + _StarPre + "\"");
        // A missing template would fail again on each turn, so the timer stops and the warning is
        // not repeated until the bus enters again.
        CancelInvoke("ShootingStar");
        return;
    }
    InstantiateOptions options;
    // Fly sets a local position, so the shower must be the parent for the offset to count from it.
    options.parent = &entity();
    auto roots = Instantiate(*doc, options);
    ShootStar* star = roots.empty() ? nullptr : roots.front()->GetComponent<ShootStar>();
    if (!star) {
        Log::Warning("MeteorShower: the star template \"" + _StarPre + "\" has no ShootStar on its root");
        // The copies are already in the scene and would stay there unused.
        for (Entity* e : roots) Destroy(e);
        CancelInvoke("ShootingStar");
        return;
    }
    _StarLists.push_back(star);
    App::MgrTool().YieldMethod(entity(), 0.5f, [] {
        if (Random::value() > 0.5f) App::MgrAudio().MultPlay("whoosh-slide-swing-sweep", 1, 1);
    });
    Fly(*star, a, b);
}

void MeteorShower::Fly(ShootStar& star, int a, int b) {
    star.transform().localPosition({float(a), 0, 0});
    if (auto* body = star.GetComponent<Rigidbody2D>()) {
        // A reused body must start from rest, or the impulse would add to old motion. An impulse
        // changes speed by b divided by mass: 3 on a mass of 2 gives 1.5 units a second.
        body->velocity({0, 0});
        body->AddForce({m_Left ? -float(b) : float(b), 0}, ForceMode2D::Impulse);
    }
}

}  // namespace sr
