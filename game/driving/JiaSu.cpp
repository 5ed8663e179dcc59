#include "game/driving/JiaSu.h"

#include "engine/physics/Collider2D.h"
#include "game/common/TagName.h"
#include "game/core/App.h"
#include "game/core/MgrTool.h"

namespace sr {

SR_COMPONENT(JiaSu);

void JiaSu::OnTriggerEnter2D(Collider2D& other) {
    if (!other.entity().CompareTag(TagName::_Bus)) return;
    Entity* parent = entity().parent();
    Ref<Collider2D> barrier = parent ? parent->GetComponent<Collider2D>() : nullptr;
    Ref<Collider2D> own = GetComponent<Collider2D>();
    if (barrier) barrier->SetTrigger(true);
    if (own) own->enabled(false);
    App::MgrTool().YieldMethod(entity(), 5, [barrier, own] {
        if (barrier) barrier->SetTrigger(false);
        if (own) own->enabled(true);
    });
}

}  // namespace sr
