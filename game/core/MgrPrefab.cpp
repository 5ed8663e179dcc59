/*
 * Turns template names into live entities, sprites or bare templates, and removes entities along
 * with the assets they leave unused. The calls that take a PrefabFrom go through WithTemplate,
 * which picks the source and hands the loaded document to a lambda; since a bundle answers in a
 * later frame, those lambdas own what they need, and Create looks its parent up again. Removal
 * meets in the static Remove, whose order is fixed: destroy first, then unload, because an asset
 * still held by an entity does not count as unused.
 */
#include "game/core/MgrPrefab.h"

#include <cstdio>

#include "engine/core/Document.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/render/Atlas.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/UIRoot.h"
#include "game/core/App.h"
#include "game/core/MgrBundle.h"
#include "game/core/MgrResource.h"
#include "game/core/MgrTool.h"

namespace sr {

SR_COMPONENT(MgrPrefab);

PrefabFrom MgrPrefab::SourceOf(PrefabFrom from) {
    // An explicit source wins over the build's setting; a value outside the enum passes through
    // unchanged, and WithTemplate then ignores it.
    if (from != PrefabFrom::Auto) return from;
    return App::MgrConfig()._AssetType == AssetType::Bundle ? PrefabFrom::Bundle : PrefabFrom::Resources;
}

std::string MgrPrefab::BundleNameOf(const std::string& templateName) {
    // A form value: unreserved characters stay, a space is "+", the rest "%XX"; then the
    // "%" signs go, so "Lock/NumLockView" lives in "Lock2FNumLockView".
    std::string out;
    // Read as unsigned so that a byte above 0x7F prints as exactly two digits and fits hex with
    // its terminator: a letter stored as the bytes C3 A9 adds "C3A9".
    for (unsigned char c : templateName) {
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '_' || c == '.';
        if (plain) {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            char hex[3];
            std::snprintf(hex, sizeof hex, "%02X", c);
            out += hex;
        }
    }
    return out;
}

void MgrPrefab::WithTemplate(const std::string& name, PrefabFrom from, TemplateHandler use) {
    switch (SourceOf(from)) {
        case PrefabFrom::Resources: {
            auto doc = App::MgrResource().Load<const Document>(name, ResourceRoot::PrefabRoot);
            if (!doc) {
                // A missing template ends here with the log line; use is not called, so the
                // caller's handler never hears of it.
                Log::Error("MgrPrefab: there is no template \"Prefabs/" + name + "\"");
                return;
            }
            use(std::move(doc));
            return;
        }
        case PrefabFrom::Bundle:
            // The bundle is found by the escaped name, the asset by the plain one. The routine
            // runs on this component and takes over use.
            StartRoutine(App::MgrBundle().IE_LoadAsset<Document>(BundleNameOf(name), name, std::move(use), true));
            return;
        // SourceOf has already resolved Auto, so it does not arrive here.
        case PrefabFrom::Auto: break;
    }
    // A value outside PrefabFrom: nothing to do, and no callback.
}

void MgrPrefab::Create(Entity* parent, const std::string& name, Vec3 localPos, CreateHandler handle,
                       PrefabFrom from) {
    Ref<Entity> parentRef(parent);
    // Kept beside the Ref because an empty Ref alone could mean either that no parent was asked
    // for or that the parent has since gone.
    const bool hasParent = parent != nullptr;
    WithTemplate(name, from, [parentRef, hasParent, localPos, handle = std::move(handle),
                              name](std::shared_ptr<const Document> doc) {
        Entity* under = parentRef.get();
        if (hasParent && !under) return;  // the parent went while the bundle loaded
        InstantiateOptions options;
        options.parent = under;
        auto roots = Instantiate(*doc, options);
        if (roots.empty()) {
            Log::Error("MgrPrefab: the template \"" + name + "\" has no entity");
            return;
        }
        // Only the first root is placed and handed over. It is positioned before handle runs, so
        // the handler sees it in place and may still move it.
        Entity& go = *roots.front();
        if (under) go.transform().localPosition(localPos);
        else go.transform().position(localPos);
        if (handle) handle(go);
    });
}

void MgrPrefab::Create(Entity* parent, const std::string& name, CreateHandler handle, PrefabFrom from) {
    Create(parent, name, Vec3{0, 0, 0}, std::move(handle), from);
}

void MgrPrefab::Create(const std::string& name, Vec3 pos, CreateHandler handle, PrefabFrom from) {
    Create(nullptr, name, pos, std::move(handle), from);
}

void MgrPrefab::CreateSprite(const std::string& name, SpriteHandler handle, PrefabFrom from) {
    WithTemplate(name, from, [handle = std::move(handle)](std::shared_ptr<const Document> doc) {
        if (!handle) return;
        // Made inactive, so nothing of the template wakes up, and gone before anyone sees it.
        InstantiateOptions options;
        options.activate = false;
        auto roots = Instantiate(*doc, options);
        if (roots.empty()) return;
        std::shared_ptr<const Sprite> sprite;
        // A sprite already set on the renderer wins; otherwise its sprite name is looked up in the
        // atlases.
        if (auto* renderer = roots.front()->GetComponentInChildren<SpriteRenderer>(true)) {
            sprite = renderer->sprite() ? renderer->sprite() : Atlas::FindSprite(renderer->spriteName());
        }
        for (Entity* e : roots) DestroyImmediate(e);
        // The shared pointer keeps the sprite alive after its entity is destroyed. When none was
        // found, the handler is not called.
        if (sprite) handle(std::move(sprite));
    });
}

void MgrPrefab::PreLoad(const std::string& name, TemplateHandler handle, PrefabFrom from) {
    WithTemplate(name, from, [handle = std::move(handle)](std::shared_ptr<const Document> doc) {
        if (handle) handle(std::move(doc));
    });
}

// A null go still leads to the unload. The delayed calls come here that way when their entity went
// before the delay ran out.
void MgrPrefab::Remove(Entity* go, bool immediate) {
    if (immediate) {
        if (go) DestroyImmediate(go);
        MgrResource::UnloadUnusedAssets();
        return;
    }
    if (go) Destroy(go);
    // The entity goes at the end of this frame; what only it held is free from the next.
    App::MgrPrefab().StartRoutine([]() -> Routine {
        co_await NextFrame();
        MgrResource::UnloadUnusedAssets();
    }());
}

// Without a delay a null go still frees unused assets; with one it does nothing, as there is no
// entity to tie the wait to.
void MgrPrefab::Unload(Entity* go, float delay) {
    if (delay == 0.f) {
        Remove(go, false);
        return;
    }
    if (!go) return;
    Ref<Entity> ref(go);
    App::MgrTool().YieldMethod(*go, delay, [ref] { Remove(ref.get(), false); });
}

void MgrPrefab::UnloadImmediate(Entity* go, float delay) {
    if (delay == 0.f) {
        Remove(go, true);
        return;
    }
    if (!go) return;
    Ref<Entity> ref(go);
    App::MgrTool().YieldMethod(*go, delay, [ref] { Remove(ref.get(), true); });
}

// Unlike Create, this loads from the built-in resources whatever the asset type, and returns the
// view directly. The view comes back even if it has no gate component; the action is then dropped
// after the error is logged.
Entity* MgrPrefab::CreateNumLockView(std::function<void()> successfulHandle) {
    auto doc = Resources::LoadTemplate("Lock/NumLockView");
    if (!doc) {
        Log::Error("MgrPrefab: there is no template \"Lock/NumLockView\"");
        return nullptr;
    }
    UIRoot* root = Scene::Get().FindObjectOfType<UIRoot>();
    if (!root) {
        Log::Error("MgrPrefab: the number gate needs a UIRoot in the scene");
        return nullptr;
    }
    Entity* view = UIRoot::AddChild(root->entity(), *doc);
    if (!view) return nullptr;
    NumLockGate* gate = nullptr;
    // NumLockGate is not a Component, so each component is cast across to it. The first match ends
    // the loop, and gate stays null if there is none.
    for (Component* c : view->GetComponentsInChildren<Component>(true))
        if ((gate = dynamic_cast<NumLockGate*>(c))) break;
    if (gate) gate->Init(std::move(successfulHandle));
    else Log::Error("MgrPrefab: \"Lock/NumLockView\" has no number gate component");
    return view;
}

}  // namespace sr
