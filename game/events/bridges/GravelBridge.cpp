/*
 * Makes the stones of a bridge fall in list order once the rear wheel reaches a separate trigger
 * entity. Start listens on that entity's relay, the first matching contact starts IE_GravelDrop,
 * and the routine hands each stone to Gravel. Gravel only books the later steps, so several stones
 * are in different stages at the same time.
 */
#include "game/events/bridges/GravelBridge.h"

#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/tween/TweenAlpha.h"
#include "engine/tween/TweenPosition.h"
#include "game/common/Collider2DEvent.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrTool.h"

namespace sr {

SR_COMPONENT(GravelBridge);

void GravelBridge::Reflect(Fields& f) {
    f("_Gravels", _Gravels);
    f("_Trigger", _Trigger);
    f.state("n", n);
}

void GravelBridge::Start() {
    if (!_Trigger) {
        Log::Error("GravelBridge \"" + entity().name + "\": no _Trigger; its stones stay put");
        return;
    }
    Collider2DEvent::Get(*_Trigger).Event_TriggerEnter2D.Add(*this, [this](Entity& go, Collider2D& other) {
        if (!other.entity().CompareTag(TagName::_LeftWheel)) return;
        StartRoutine(IE_GravelDrop());
        // Once per level.
        Collider2DEvent::Get(go).Event_TriggerEnter2D.Clear();
    });
}

Routine GravelBridge::IE_GravelDrop() {
    // A copy: the list is the designer's and may be edited while the stones fall.
    std::vector<Ref<Entity>> stones = _Gravels;
    for (Ref<Entity>& stone : stones) {
        // A missing stone still uses up its 0.3 s, so the others keep their times: 0, 0.3, 0.6 s
        // and so on.
        if (stone) Gravel(*stone);
        co_await WaitForSeconds(0.3f);
    }
}

void GravelBridge::Shake(Ref<Entity> stone, Vec3 by) {
    if (!stone) return;
    // The offset is added to where the stone is now, not to where it began, so the jolts build on
    // each other. The negative y of each one makes the stone sink while it shivers.
    TweenPosition::Begin(*stone, 0.05f, stone->transform().localPosition() + by);
}

void GravelBridge::Gravel(Entity& go) {
    if (go.transform().childCount() > 0) go.transform().GetChild(0)->entity().SetActive(true);
    Ref<Entity> stone(go);
    Shake(stone, {0.08f, -0.02f, 0});
    Ref<GravelBridge> self(*this);
    MgrTool& tool = App::MgrTool();
    tool.YieldMethod(entity(), 0.05f, [self, stone] { if (self) self->Shake(stone, {-0.15f, -0.03f, 0}); });
    tool.YieldMethod(entity(), 0.1f, [self, stone] { if (self) self->Shake(stone, {0.1f, -0.05f, 0}); });
    tool.YieldMethod(entity(), 0.15f, [self, stone] { if (self) self->Shake(stone, {-0.08f, -0.08f, 0}); });
    tool.YieldMethod(entity(), 0.1f, [self, stone] { if (self) self->Release(stone); });
    // The fade runs from 1 s to 1.5 s, before Release's destruction at about 2.1 s.
    tool.YieldMethod(entity(), 1.f, [stone] { if (stone) TweenAlpha::Begin(*stone, 0.5f, 0); });
}

void GravelBridge::Release(Ref<Entity> stone) {
    // Flips between 1 and 0, so the first, third and fifth stones crack aloud. It comes before the
    // null test so that a stone already gone still takes its turn.
    n = (n + 1) % 2;
    if (n == 1) App::MgrAudio().MultPlay("rock_crack", 1, 1);
    if (!stone) return;
    if (auto* body = stone->GetComponent<Rigidbody2D>()) body->isKinematic(false);
    if (auto* collider = stone->GetComponent<Collider2D>()) collider->SetTrigger(true);
    Destroy(stone.get(), 2);
}

}  // namespace sr
