/*
 * Toggles a two-state box from a tap or a bus contact, and closes it when it leaves the view. Taps
 * pass through the `m_Down` gate, while the bus calls OnClickBox directly. Opening stores the
 * bus's `_PropsTr` and lets InitTreasure create a treasure, which is released half a second after
 * it arrives. Sprite, sparkles and sound change together in the `_BoxState` setter. The delayed
 * calls that reopen the gate carry the `m_turn` they were made in, so that only the latest toggle
 * can do it.
 */
#include "game/events/collectibles/JewelryEvent.h"

#include "engine/core/Entity.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIEventListener.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/common/VisibleEvent.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrTool.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"
#include "game/events/collectibles/Treasure.h"

namespace sr {

SR_COMPONENT(JewelryEvent);

void JewelryEvent::Reflect(Fields& f) {
    f("_Sprites", _Sprites);
    f("_Stars", _Stars);
    f("_Props", _Props);
    f("_Target", _Target);
    f.state("m_BoxState", m_BoxState);
    f.state("m_Down", m_Down);
    f.state("m_Hide", m_Hide);
    for (const std::string& p : _Props) f.places("Prefabs/" + p);
    MgrAudio::Plays(f, {"box_open", "box_close", "item_jump"});
}

void JewelryEvent::Start() {
    if (Bus* bus = Mgr_Exp::SceneBus()) m_Bus = *bus;
    // The state is still None, so this passes the setter's equality test and applies the closed
    // look; `m_Hide` is false, so it is silent.
    _BoxState(BoxState::Close);
    UIEventListener::Get(entity())->onClick.Add(*this, [this](Entity&) {
        if (m_Down) OnClickBox();
    });
    VisibleEvent::Get(entity()).Event_BecameInvisible.Add(*this, [this] {
        m_Hide = false;
        _BoxState(BoxState::Close);
    });
    Collider2DEvent::Get(entity()).Event_TriggerEnter2D.Add(*this, [this](Entity&, Collider2D& other) {
        if (other.entity().CompareTag(TagName::_Bus)) OnClickBox();
    });
}

void JewelryEvent::AcceptTapsIn(float seconds) {
    // Kept for comparison: a timer set in turn 1 does nothing once the bus has moved the box to
    // turn 2.
    int turn = m_turn;
    Ref<JewelryEvent> self(*this);
    App::MgrTool().YieldMethod(entity(), seconds, [self, turn] {
        if (self && self->m_turn == turn) self->m_Down = true;
    });
}

void JewelryEvent::OnClickBox() {
    m_Down = false;
    // Set before the setter runs, because it decides whether closing is heard.
    m_Hide = true;
    ++m_turn;
    _BoxState(m_BoxState == BoxState::Open ? BoxState::Close : BoxState::Open);
    if (m_BoxState == BoxState::Close) {
        AcceptTapsIn(0.5f);
        return;
    }
    // The scene may have had no bus yet at Start.
    if (!m_Bus) {
        if (Bus* bus = Mgr_Exp::SceneBus()) m_Bus = *bus;
    }
    _Target = m_Bus ? m_Bus->_PropsTr : Ref<Entity>();
    InitTreasure();
}

void JewelryEvent::_BoxState(BoxState v) {
    if (v == m_BoxState) return;
    auto* sr = GetComponent<SpriteRenderer>();
    if (v == BoxState::Open) {
        App::MgrAudio().Play("box_open", false, 1, 1);
        if (_Stars) _Stars->SetActive(true);
        if (sr && _Sprites.size() > 1) sr->SetSprite(_Sprites[1]);
    } else if (v == BoxState::Close) {
        if (m_Hide) App::MgrAudio().Play("box_close", false, 1, 1);
        if (_Stars) _Stars->SetActive(false);
        if (sr && !_Sprites.empty()) sr->SetSprite(_Sprites[0]);
    }
    m_BoxState = v;
}

void JewelryEvent::InitTreasure() {
    if (_Props.empty() || !_Stars) {
        // With nothing to release, this stands in for the 0.5 + 0.5 s of the usual path.
        AcceptTapsIn(1);
        return;
    }
    const std::string& name = _Props[size_t(Random::Range(0, int(_Props.size())))];
    Ref<JewelryEvent> self(*this);
    int turn = m_turn;
    App::MgrPrefab().Create(nullptr, name, _Stars->transform().position(), [self, turn](Entity& made) {
        if (!self) return;
        Ref<Entity> item(made);
        // The wait starts when the template has arrived, so slow loading postpones the next tap
        // too.
        App::MgrTool().YieldMethod(self->entity(), 0.5f, [self, item, turn] {
            if (!self) return;
            if (item) {
                if (auto* t = item->GetComponent<Treasure>()) {
                    t->_Target = self->_Target;
                    t->MoveToBus();
                }
            }
            App::MgrAudio().Play("item_jump", false, 1, 1);
            App::MgrTool().YieldMethod(self->entity(), 0.5f, [self, turn] {
                if (self && self->m_turn == turn) self->m_Down = true;
            });
        });
    }, PrefabFrom::Auto);
}

}  // namespace sr
