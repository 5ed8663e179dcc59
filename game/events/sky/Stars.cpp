/*
 * Bursts a star when the bus enters its trigger. OnEnter plays a sound, swaps the big picture for
 * the small stars, makes the passengers react, and then drops the listener and schedules removal,
 * so the reward comes once.
 */
#include "game/events/sky/Stars.h"

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/driving/Bus.h"
#include "game/driving/Mgr_Exp.h"

namespace sr {

SR_COMPONENT(Stars);

void Stars::Reflect(Fields& f) {
    f("_SmallStars", _SmallStars);
    f.state("m_Sr", m_Sr);
    MgrAudio::Plays(f, {"magic-hit-1", "magic-hit-2"});
}

void Stars::Start() {
    m_Sr = GetComponent<SpriteRenderer>();
    Collider2DEvent::Get(entity()).Event_TriggerEnter2D.Add(*this, [this](Entity& go, Collider2D& o) { OnEnter(go, o); });
}

void Stars::OnEnter(Entity& go, Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    // "magic-hit-2" twice as often as "magic-hit-1".
    App::MgrAudio().RandomPlay({"magic-hit-1", "magic-hit-2", "magic-hit-2"}, false);
    // Only the picture goes now. The entity itself stays until the delayed Destroy below, and the
    // cleared listeners keep it from bursting again in those three seconds.
    if (m_Sr) m_Sr->enabled(false);
    if (_SmallStars) _SmallStars->SetActive(true);
    if (Bus* bus = Mgr_Exp::SceneBus()) bus->RandomPlayDinoState(true);
    // Once only.
    Collider2DEvent::Get(go).Event_TriggerEnter2D.Clear();
    Destroy(&entity(), 3);
}

}  // namespace sr
