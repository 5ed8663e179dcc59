#pragma once
// Scene: owns every entity, runs the frame's phases in order and replaces its content when
// a scene document is loaded. A persistent set (DontDestroyOnLoad) survives loads.
//
// Structural changes made while a phase walks its lists (create, destroy, enable) are safe:
// new components tick from the next frame (after Start), removed ones are skipped at once.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Entity.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/SlotList.h"

namespace sr {

class Document;
class Instantiation;

// Progress of a scene load; a routine can co_await it.
class SceneLoad : public AsyncOperation {
public:
    ~SceneLoad() override;
    std::string sceneName;
    bool allowSceneActivation = true;
    bool isDone() const override { return m_done; }
    float progress() const override { return m_progress; }
    bool failed() const { return m_failed; }

private:
    friend class Scene;
    bool m_done = false, m_failed = false;
    float m_progress = 0;
    std::shared_ptr<const Document> m_doc;
    std::unique_ptr<Instantiation> m_built;  // an async load's scene, made but not yet woken
    int m_stage = 0;
    bool m_async = false;
};

class Scene {
public:
    static Scene& Get();

    // --- entities ---
    Entity* CreateEntity(std::string name, Entity* parent = nullptr);
    void Destroy(Object* target, float delay = 0);  // at the end of the frame (or after delay)
    void DestroyImmediate(Object* target);
    const std::vector<Entity*>& roots() const { return m_roots.compacted(); }
    // Active entities only, like a designer's search in a running game.
    Entity* Find(std::string_view name) const;
    Entity* FindIncludingInactive(std::string_view name) const;
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    void ForEachEntity(const std::function<void(Entity&)>& fn, bool includeInactive = true) const;

    // --- scenes ---
    // Plain load: completes at the start of the next frame. Async: over several frames, so
    // that no one frame does it all: the document is read in one, the old scene goes and the
    // new one is made (inactive) in the next, and it wakes in the one after; with
    // allowSceneActivation false it waits at 0.9 until allowed.
    std::shared_ptr<SceneLoad> LoadScene(const std::string& name);
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    // Load from a document given directly (tests, streamed bundles).
    std::shared_ptr<SceneLoad> LoadScene(std::shared_ptr<const Document> doc, bool async = false);
    const std::string& activeSceneName() const { return m_activeName; }
    Event<const std::string&>& sceneLoaded() { return m_sceneLoaded; }
    // Raised with the old scene's name just before a load replaces it (the engine's listeners:
    // Clear leaves them).
    Event<const std::string&>& sceneEnding() { return m_sceneEnding; }
    // Raised just before a whole scene is torn down: by a load (false: the persistent set
    // stays) or by Clear (true: everything goes). A system that mirrors the scene (physics) may
    // let its copy go at once. Clear leaves these listeners.
    Event<bool>& sceneTearDown() { return m_sceneTearDown; }
    // Where scene documents are found by name: "<dir>/<name>.json".
    void SetSceneDirectory(std::string dir) { m_sceneDir = std::move(dir); }
    const std::string& sceneDirectory() const { return m_sceneDir; }

    // --- the frame (called by the engine loop) ---
    // Completes scene loads, runs pending Starts. True when the frame builds a scene: a step of
    // a load, or the Starts of a scene that woke in the frame before.
    bool BeginFrame();
    void FixedUpdate();  // one fixed step's FixedUpdate calls
    void Update();
    void LateUpdate();
    void GUI();
    void EndOfFrame();   // end-of-frame routines, timed and deferred destruction

    // Everything, persistent entities included (tests, shutdown).
    void Clear();
    size_t entityCount() const { return m_all.size(); }
    // Changes whenever an entity is made, destroyed, re-parented or (de)activated, or a
    // component is added or destroyed: what was found in a tree stays valid while it holds.
    uint64_t structureVersion() const { return m_structure; }
    void StructureChanged() { ++m_structure; }
    bool inTraversal() const { return m_traversal > 0; }
    // True while a whole scene is being torn down (a load replacing it, or Clear): contacts
    // do not report the ends of a world that is going away ...
    bool tearingDown() const { return m_tearingDown > 0; }
    // ... to what goes with it (a load keeps the persistent set, which still hears them).
    bool tearingDown(const Entity& e) const { return m_tearingDown > 0 && (m_clearing || !e.persistent()); }

    // Engine internals used by Entity and Component.
    void OnComponentLive(Component& c, bool live);
    void RunStart(Component& c);
    Entity* Adopt(std::unique_ptr<Entity> e, Entity* parent);
    void Reparented(Entity& e);

private:
    Scene();
    void RunHook(uint32_t hook, void (Component::*fn)(), const char* name);
    void RunPendingStarts();
    void DropPendingStart(Component& c);
    void ReallyDestroy(Entity& e);
    void ReallyDestroy(Component& c);
    void Compact(std::vector<Component*>& list);
    void ApplyLoad(SceneLoad& load);
    // The steps of ApplyLoad: the old scene goes and the new one is made, inactive ...
    void Build(SceneLoad& load);
    // ... and it wakes.
    void Wake(SceneLoad& load);
    // Reads the load's document and checks it is a scene; false (logged: missing, damaged or
    // not a scene) when it cannot be had.
    bool ReadLoad(SceneLoad& load);
    static bool CheckSceneDocument(SceneLoad& load);
    static void FailLoad(SceneLoad& load);

    std::vector<std::unique_ptr<Entity>> m_all;
    // Compacted on reading: a root that goes leaves a hole rather than shifting the rest.
    mutable SlotList<Entity, &Entity::m_rootSlot> m_roots;
    std::vector<Component*> m_update, m_late, m_fixed, m_gui;
    // Components waiting for Start, in the order they went live; a component leaving the list
    // early leaves a hole (found by its slot), so a destroy never scans it.
    std::vector<Component*> m_starts;
    size_t m_startHoles = 0;
    bool m_runningStarts = false;
    bool m_woke = false;  // a scene woke this frame: its Starts make part of the load
    bool m_dirtyLists = false;
    int m_traversal = 0;
    uint64_t m_structure = 1;
    int m_tearingDown = 0;
    bool m_clearing = false;
    struct Pending {
        ObjectId target;
        double at;  // game time; 0 = end of this frame
    };
    std::vector<Pending> m_destroy;
    std::vector<Pending> m_destroyDue, m_destroyLater;  // EndOfFrame's, kept so it allocates once
    std::vector<std::shared_ptr<SceneLoad>> m_loads;
    std::string m_activeName;
    std::string m_sceneDir;
    Event<const std::string&> m_sceneLoaded, m_sceneEnding;
    Event<bool> m_sceneTearDown;
};

void Destroy(Object* target, float delay = 0);
void DestroyImmediate(Object* target);

template <class T>
T* Scene::FindObjectOfType(bool includeInactive) const {
    for (Entity* r : roots())
        if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> Scene::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Entity* r : roots())
        for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
    return out;
}

}  // namespace sr
