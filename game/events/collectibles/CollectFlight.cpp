/*
 * Runs one coroutine that starts tweens and sleeps between them, so the glide, the hop and the
 * effect are matched by timing alone. With the default numbers the effect is asked for after 0.6 +
 * 0.5 = 1.1 s, and everything is destroyed 0.5 s later. The entities are held as Refs and tested
 * again after the waits, as they can go meanwhile.
 */
#include "game/events/collectibles/CollectFlight.h"

#include <memory>

#include "engine/core/Entity.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenAction.h"
#include "engine/tween/TweenPosition.h"
#include "game/core/App.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrPrefab.h"

namespace sr {

// By value, because the routine outlives the caller's locals, such as the CollectFlight that Gift
// builds.
Routine IE_CollectFlight(Ref<Entity> item, Ref<Entity> prop, Ref<Entity> target, std::string effect, CollectFlight how) {
    if (!item || !target) co_return;
    item->transform().SetParent(&target->transform(), true);
    // Local zero is the target itself, so the glide still lands when the target moves.
    TweenPosition::Begin(*item, how.flight, {0, 0, 0})->method = UITweener::Method::EaseIn;
    if (prop) {
        if (how.scales) Tween::ScaleTo(*prop, {1, 1, 1}, 0.5f);
        Tween::MoveBy(*prop, {0, how.offsetY, 0}, how.hop)->SetEase(Ease::EaseInOutQuad);
    }
    co_await WaitForSeconds(how.waitUp);
    if (prop) {
        if (how.scales) Tween::ScaleTo(*prop, Vec3{1, 1, 1} * how.landScale, 0.5f);
        Tween::MoveBy(*prop, {0, -how.offsetY, 0}, how.hop)->SetEase(Ease::EaseInCubic);
    }
    co_await WaitForSeconds(how.waitDown);
    // The effect may arrive after the item is gone (a template still loading): then it goes at once.
    struct Made {
        Ref<Entity> effect;
        bool over = false;
    };
    auto made = std::make_shared<Made>();
    if (target && !effect.empty())
        App::MgrPrefab().Create(target.get(), effect, Vec3{}, [made](Entity& e) {
            if (made->over) Destroy(&e);
            else made->effect = e;
        }, PrefabFrom::Auto);
    App::MgrAudio().Play("item_collect_1", false, 1, 1);
    co_await WaitForSeconds(0.5f);
    made->over = true;
    if (prop) Destroy(prop.get());
    if (made->effect) Destroy(made->effect.get());
    if (item) Destroy(item.get());
}

}  // namespace sr
