#include "game/promo/FixAdView.h"

#include "engine/ui/UIRoot.h"
#include "engine/ui/UIScrollView.h"

namespace sr {

SR_COMPONENT(FixAdView);

void FixAdView::Reflect(Fields& f) { f("m_TitleHeight", m_TitleHeight); }

void FixAdView::Start() {
    auto* scroll = GetComponent<UIScrollView>();
    UIRoot* root = UIRoot::Find();
    if (!scroll || !root) return;
    // The UI shows activeHeight() units top to bottom at any aspect (1024 * H / W on narrow
    // screens, 768 on wide ones).
    const float screen = root->activeHeight();
    scroll->clipCenter = {0, -screen / 2 - m_TitleHeight / 2};
    scroll->clipSize = {2000, screen - m_TitleHeight};
}

}  // namespace sr
