#pragma once
// Entities from templates by name, from the built-in resources ("Prefabs/<name>") or from the
// template's asset bundle, as App._AssetType says. Results always come through a callback:
// at once on the resource path, some frames later on the bundle path. Also removes entities
// with the assets they leave unused, and opens the parental number gate.
//
//   App::MgrPrefab().Create(seat, "dino_3", Vec3{}, [](Entity& dino) { ... }, PrefabFrom::Auto);
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "game/core/CoreTypes.h"

namespace sr {

class Document;
struct Sprite;

// What the number gate's view ("Lock/NumLockView") offers its creator: the action to run
// once a grown-up has answered. Called right after creation, before the view's start.
class NumLockGate {
public:
    virtual void Init(std::function<void()> passedHandle) = 0;

protected:
    ~NumLockGate() = default;
};

class MgrPrefab : public Component {
public:
    using CreateHandler = std::function<void(Entity&)>;
    using SpriteHandler = std::function<void(std::shared_ptr<const Sprite>)>;
    using TemplateHandler = std::function<void(std::shared_ptr<const Document>)>;

    // Under `parent` at `localPos`, or with no parent at world position `localPos`.
    void Create(Entity* parent, const std::string& name, Vec3 localPos, CreateHandler handle, PrefabFrom from);
    void Create(Entity* parent, const std::string& name, CreateHandler handle, PrefabFrom from);
    void Create(const std::string& name, Vec3 pos, CreateHandler handle, PrefabFrom from);
    // The sprite of the template's sprite renderer; no instance is kept.
    void CreateSprite(const std::string& name, SpriteHandler handle, PrefabFrom from);
    // The template itself, not instantiated.
    void PreLoad(const std::string& name, TemplateHandler handle, PrefabFrom from);

    // Destroys `go` (at the end of the frame; UnloadImmediate: at once) and frees the assets
    // nothing uses any more; a delay other than 0 waits on MgrTool, so a scene change cancels it.
    void Unload(Entity* go, float delay);
    void UnloadImmediate(Entity* go, float delay);

    // The number gate under the scene's UI root, handed the action; null (logged) when the
    // scene has no UI root or there is no gate template.
    Entity* CreateNumLockView(std::function<void()> successfulHandle);

    // The bundle holding a template: its name URL-escaped as a form value, "%" signs removed.
    static std::string BundleNameOf(const std::string& templateName);
    // Bundle or Resources for a PrefabFrom; Auto follows App._AssetType.
    static PrefabFrom SourceOf(PrefabFrom from);

private:
    // Loads the template from `from` and hands it over; nothing for a source outside PrefabFrom.
    void WithTemplate(const std::string& name, PrefabFrom from, TemplateHandler use);
    Routine IE_Remove(Ref<Entity> go, float delay, bool immediate);
    static void Remove(Entity* go, bool immediate);
};

}  // namespace sr
