/*
 * Gives a tool the player's side of the game: a list of what can be seen, and touches to answer it
 * with. Look walks the render system's renderers, drops those that are hidden, nearly transparent
 * or off screen, and projects the rest to pixel boxes through the camera that shows their layer.
 * Down, Move, Up and Back put events in the engine's input queue, in the same pixels, so a
 * position from Look can be touched as it is.
 */
#include "engine/automation/ScreenView.h"

#include <algorithm>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonRenderer.h"
#include "engine/core/Document.h"
#include "engine/core/Entity.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextLabel.h"
#include "engine/ui/UILabel.h"
#include "engine/ui/UISprite.h"

namespace sr {

namespace {

// The first cast that fits decides the name, so a type derived from another one here must be
// tested before its base. The type's own name is the fallback.
std::string PictureOf(Renderer& r) {
    if (auto* s = dynamic_cast<SpriteRenderer*>(&r)) return s->spriteName();
    if (auto* s = dynamic_cast<UISprite*>(&r)) return s->atlasName() + "/" + s->spriteName();
    if (auto* l = dynamic_cast<UILabel*>(&r)) return "text:" + l->text();
    if (auto* l = dynamic_cast<TextLabel*>(&r)) return "text:" + l->text;
    if (dynamic_cast<SkeletonRenderer*>(&r)) {
        auto* anim = r.entity().GetComponent<SkeletonAnimation>();
        // A skeleton whose entity has no SkeletonAnimation has no data path to report and is
        // called just "skeleton".
        return anim ? anim->skeletonData : std::string("skeleton");
    }
    if (auto* p = dynamic_cast<ParticleSystem*>(&r)) return "particles:" + p->spriteName;
    if (dynamic_cast<MeshRenderer*>(&r)) return "mesh";
    return std::string(r.TypeName());
}

// The camera that draws a layer: the highest depth first, as touches are found.
Camera* CameraFor(int layer) {
    // Walks the list from its back, which gives the order named above. Null means that no camera
    // shows the layer, and Look then leaves the renderer out.
    auto cams = Camera::allCameras();
    for (auto it = cams.rbegin(); it != cams.rend(); ++it)
        if ((*it)->SeesLayer(layer)) return *it;
    return nullptr;
}

}  // namespace

Vec2 ScreenView::size() {
    return {float(Engine::Get().screenWidth()), float(Engine::Get().screenHeight())};
}

std::vector<SeenPicture> ScreenView::Look() {
    std::vector<SeenPicture> out;
    const Vec2 screen = size();
    const int uiLayer = LayerFromName("UI");
    for (Renderer* r : RenderSystem::renderers()) {
        if (!r || !r->isVisible() || r->destroyed() || !r->enabled() || !r->entity().activeInHierarchy()) continue;
        // Below 5% opacity a picture counts as not seen.
        if (r->color.a < 0.05f) continue;
        Camera* cam = CameraFor(r->entity().layer);
        if (!cam) continue;
        Bounds b = r->bounds();
        SeenPicture p;
        // The box starts inside out, so the first corner in front of the camera sets all four
        // sides.
        p.left = p.top = 1e9f;
        p.right = p.bottom = -1e9f;
        bool any = false;
        for (int i = 0; i < 8; ++i) {
            // The three bits of `i` choose min or max for x, y and z: 5 is binary 101 and gives
            // max x, min y, max z.
            Vec3 corner{i & 1 ? b.max.x : b.min.x, i & 2 ? b.max.y : b.min.y, i & 4 ? b.max.z : b.min.z};
            Vec3 s = cam->WorldToScreenPoint(corner);
            // A corner at or behind the camera has no usable screen position. A box partly behind
            // it is measured by its front corners alone.
            if (s.z <= 0) continue;
            any = true;
            p.left = std::min(p.left, s.x);
            p.right = std::max(p.right, s.x);
            p.top = std::min(p.top, s.y);
            p.bottom = std::max(p.bottom, s.y);
        }
        // A box that just touches an edge of the screen is kept.
        if (!any || p.right < 0 || p.bottom < 0 || p.left > screen.x || p.top > screen.y) continue;
        // The origin is not tested against the screen, so it may lie outside it while part of the
        // box is visible.
        Vec3 o = cam->WorldToScreenPoint(r->entity().transform().position());
        p.origin = {o.x, o.y};
        p.picture = PictureOf(*r);
        p.entity = EntityPath(r->entity());
        p.alpha = r->color.a;
        p.sortingOrder = r->sortingOrder;
        p.ui = r->entity().layer == uiLayer;
        out.push_back(std::move(p));
    }
    return out;
}

static void Push(InputEvent::Type type, int finger, Vec2 at) {
    InputEvent e;
    e.type = type;
    e.id = finger;
    e.x = at.x;
    e.y = at.y;
    Engine::Get().PushInput(e);
}

void ScreenView::Down(int finger, Vec2 at) { Push(InputEvent::Type::Down, finger, at); }
void ScreenView::Move(int finger, Vec2 at) { Push(InputEvent::Type::Move, finger, at); }
void ScreenView::Up(int finger, Vec2 at) { Push(InputEvent::Type::Up, finger, at); }
// A back press has no finger or place, so both are sent as zero.
void ScreenView::Back() { Push(InputEvent::Type::Back, 0, {}); }

}  // namespace sr
