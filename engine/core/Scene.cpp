/*
 * Owns the entities of the running scene, calls their components' hooks and replaces the scene
 * when a load is due. BeginFrame advances the queued loads and runs pending Starts, the hook
 * methods walk one list of live components each, and EndOfFrame ticks the routines, carries out
 * queued destruction and tidies the lists. Because hooks may change the scene while a list is
 * being walked, a component that leaves only empties its slot, and the gaps are closed in
 * EndOfFrame. Entities and components are destroyed through ReallyDestroy, which runs their last
 * hooks before freeing them.
 */
#include "engine/core/Scene.h"

#include <algorithm>
#include <filesystem>
#include <utility>

#include "engine/core/Document.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Trace.h"

namespace sr {

namespace {
// Indices into a component's m_slot; they must match the order of the two arrays in
// OnComponentLive.
constexpr int kListUpdate = 0, kListLate = 1, kListFixed = 2, kListGUI = 3;

// Counts a traversal so that hooks can see it; structural changes stay safe either way.
struct Walk {
    int& depth;
    explicit Walk(int& d) : depth(d) { ++depth; }
    ~Walk() { --depth; }
};
}  // namespace

Scene& Scene::Get() {
    static Scene s;
    return s;
}

// The object table must outlive the scene: touching it first makes it destroyed last.
Scene::Scene() { (void)Object::LiveCount(); }

Entity* Scene::CreateEntity(std::string name, Entity* parent) {
    return Adopt(std::make_unique<Entity>(std::move(name)), parent);
}

// m_index is the entity's position in m_all, which lets ReallyDestroy remove it without a search.
Entity* Scene::Adopt(std::unique_ptr<Entity> e, Entity* parent) {
    ++m_structure;
    Entity* raw = e.get();
    raw->m_index = m_all.size();
    m_all.push_back(std::move(e));
    // Set before the parent is attached, since Reparented ignores an entity that is not in the
    // scene.
    raw->m_inScene = true;
    if (parent) {
        raw->m_transform.SetParent(&parent->transform(), false);
    } else {
        m_roots.Add(*raw);
    }
    Entity* p = raw->parent();
    // A root counts as having an active parent, so only its own state decides.
    raw->RefreshActive(p ? p->activeInHierarchy() : true);
    return raw;
}

// Keeps m_roots to exactly the entities without a parent, then works out the active state anew, as
// the new parent may be inactive.
void Scene::Reparented(Entity& e) {
    if (!e.m_inScene) return;
    ++m_structure;
    if (e.parent() == nullptr)
        m_roots.Add(e);
    else
        m_roots.Remove(e);
    Entity* p = e.parent();
    e.RefreshActive(p ? p->activeInHierarchy() : true);
}

// Enters a component in the list of each hook it has, or takes it out. A slot of -1 means "not in
// this list", so repeated calls change nothing. If B of [A, B, C] is disabled during Update, its
// place becomes null and C keeps slot 2 until Compact makes it 1; B enabled again goes to the end.
void Scene::OnComponentLive(Component& c, bool live) {
    std::vector<Component*>* lists[4] = {&m_update, &m_late, &m_fixed, &m_gui};
    const uint32_t bits[4] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate, kHookGUI};
    for (int i = 0; i < 4; ++i) {
        if (!(c.m_hooks & bits[i])) continue;
        if (live && c.m_slot[i] < 0) {
            c.m_slot[i] = int32_t(lists[i]->size());
            lists[i]->push_back(&c);
        } else if (!live && c.m_slot[i] >= 0) {
            (*lists[i])[size_t(c.m_slot[i])] = nullptr;
            c.m_slot[i] = -1;
            m_dirtyLists = true;
        }
    }
    // A component disabled before its Start keeps its place in the queue, so enabling it again
    // does not queue it twice.
    if (live && !c.m_started && c.m_startSlot < 0) {
        // Holes are closed here rather than on removal, so a walk of the list never moves.
        if (!m_runningStarts && m_startHoles > 64 && m_startHoles * 2 > m_starts.size()) {
            // 65 holes among 129 entries are closed, among 130 they are not. It is left out during
            // a start pass, which walks by index and empties the list itself.
            size_t w = 0;
            for (Component* s : m_starts) {
                if (!s) continue;
                s->m_startSlot = int32_t(w);
                m_starts[w++] = s;
            }
            m_starts.resize(w);
            m_startHoles = 0;
        }
        c.m_startSlot = int32_t(m_starts.size());
        m_starts.push_back(&c);
    }
}

// Needed before a component is freed, or m_starts would keep a pointer to it.
void Scene::DropPendingStart(Component& c) {
    if (c.m_startSlot < 0) return;
    m_starts[size_t(c.m_startSlot)] = nullptr;
    c.m_startSlot = -1;
    ++m_startHoles;
}

void Scene::RunStart(Component& c) {
    if (c.m_started || !c.m_live) return;
    // Raised before the hook, so coming back here from within Start does not start the component
    // again.
    c.m_started = true;
    CallHook(c, "Start", [&c] { c.Start(); });
}

// Recognises the list by its address, so it takes only the four member lists. It moves entries and
// must not run while RunHook walks the same list.
void Scene::Compact(std::vector<Component*>& list) {
    int idx = int(&list == &m_update ? kListUpdate : &list == &m_late ? kListLate : &list == &m_fixed ? kListFixed : kListGUI);
    size_t w = 0;
    for (size_t r = 0; r < list.size(); ++r) {
        if (!list[r]) continue;
        list[r]->m_slot[idx] = int32_t(w);
        list[w++] = list[r];
    }
    list.resize(w);
}

void Scene::RunPendingStarts() {
    // A Start that leads back here must not begin a second pass; the outer one picks up whatever
    // was added.
    if (m_runningStarts || m_starts.empty()) return;
    m_runningStarts = true;
    // Starts added while starting run in this pass too: they are still before their first
    // Update. A component destroyed meanwhile has already left its slot empty.
    for (size_t i = 0; i < m_starts.size(); ++i) {
        Component* c = m_starts[i];
        if (!c) continue;
        // Out of the queue before anything else: a component that is inactive now has slot -1 and
        // can be queued again when enabled.
        m_starts[i] = nullptr;
        c->m_startSlot = -1;
        if (!c->isActiveAndEnabled()) continue;  // starts when it is next enabled
        RunStart(*c);
    }
    m_starts.clear();
    m_startHoles = 0;
    m_runningStarts = false;
}

SceneLoad::~SceneLoad() = default;

// Returns true when the frame did loading work. An async load that may activate takes three calls:
// read (progress 0.9), build (0.95), wake (1). The fourth still returns true, through m_woke, for
// the Starts. With allowSceneActivation off it is held before the build or before the wake.
bool Scene::BeginFrame() {
    // The frame after a scene woke runs its Starts: still the load's work.
    bool building = std::exchange(m_woke, false);
    // Scene loads complete at the start of a frame, in the order they were asked for.
    for (size_t i = 0; i < m_loads.size(); ++i) {
        // A copy, because hooks run by the load may request another one and make m_loads
        // reallocate. The size is read anew each time, so such a request is reached in this same
        // pass.
        auto load = m_loads[i];
        if (!load->m_async) {
            ApplyLoad(*load);
            building = true;
        } else if (load->m_stage == 0) {
            // Async: the first frame reads and parses, later ones build and wake.
            load->m_stage = 1;
            load->m_progress = 0.9f;
            if (!ReadLoad(*load)) FailLoad(*load);
            building = true;
        } else if (!load->allowSceneActivation) {
            load->m_progress = 0.9f;
        } else if (load->m_stage == 1) {
            Build(*load);
            building = true;
        } else {
            Wake(*load);
            building = true;
        }
    }
    std::erase_if(m_loads, [](const std::shared_ptr<SceneLoad>& l) { return l->m_done; });
    // A scene that has just woken starts in the next frame, before its first Update.
    if (!m_woke) RunPendingStarts();
    return building;
}

// A load that already carries a document skips the file and only has its contents checked.
bool Scene::ReadLoad(SceneLoad& load) {
    if (load.m_doc) return CheckSceneDocument(load);
    const std::string file = m_sceneDir + "/" + load.sceneName + ".json";
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Log::Error("Scene '" + load.sceneName + "' couldn't be loaded: no such scene in the build");
        return false;
    }
    load.m_doc = Document::FromFile(file);  // logs what is wrong with it
    if (!load.m_doc) {
        Log::Error("Scene '" + load.sceneName + "' couldn't be loaded: its file is damaged");
        return false;
    }
    return CheckSceneDocument(load);
}

bool Scene::CheckSceneDocument(SceneLoad& load) {
    const Value* list = load.m_doc->root.Find("entities");
    if (list && list->IsArray()) return true;
    Log::Error("Scene '" + load.sceneName + "' couldn't be loaded: " + load.m_doc->source +
               " is not a scene (it needs an \"entities\" array)");
    load.m_doc.reset();
    return false;
}

// Also marked done, so that BeginFrame drops it from the queue. Build has not run at this point,
// so the current scene is untouched.
void Scene::FailLoad(SceneLoad& load) {
    load.m_failed = true;
    load.m_done = true;
    load.m_progress = 1;
}

void Scene::ApplyLoad(SceneLoad& load) {
    // A scene that cannot be read leaves the current one in place.
    if (!ReadLoad(load)) {
        FailLoad(load);
        return;
    }
    Build(load);
    Wake(load);
}

void Scene::Build(SceneLoad& load) {
    // Still the outgoing scene's name; Wake sets the new one.
    m_sceneEnding.Invoke(m_activeName);
    // Replace the scene: every root not marked persistent goes, children first, and the ends
    // of its contacts are not reported (as in Clear).
    std::vector<Entity*> doomed;
    // Collected first because destroying a root changes m_roots. Only the root's own flag counts:
    // children of a persistent root stay with it.
    for (Entity* r : m_roots.items())
        if (r && !r->m_persistent) doomed.push_back(r);
    ++m_tearingDown;
    m_sceneTearDown.Invoke(false);
    for (Entity* r : doomed) ReallyDestroy(*r);
    --m_tearingDown;
    // Kept in the load, so that an async one can rest between Build and Wake.
    load.m_built = std::make_unique<Instantiation>(*load.m_doc);
    load.m_stage = 2;
    load.m_progress = 0.95f;
}

void Scene::Wake(SceneLoad& load) {
    // The new scene's own creation hooks already see its name as the active scene.
    m_activeName = load.sceneName;
    load.m_built->Wake();
    load.m_built.reset();
    load.m_done = true;
    load.m_progress = 1;
    // Only an async load puts its Starts off to the next BeginFrame; after a synchronous one they
    // run in the same call.
    m_woke = load.m_async;
    Trace::Emit("scene", {{"name", m_activeName}});
    m_sceneLoaded.Invoke(m_activeName);
}

// Only queues the request: the current scene stays until BeginFrame reaches the load, and the
// returned object shows its progress.
std::shared_ptr<SceneLoad> Scene::LoadScene(const std::string& name) {
    auto l = std::make_shared<SceneLoad>();
    l->sceneName = name;
    m_loads.push_back(l);
    return l;
}

std::shared_ptr<SceneLoad> Scene::LoadSceneAsync(const std::string& name) {
    auto l = LoadScene(name);
    l->m_async = true;
    return l;
}

std::shared_ptr<SceneLoad> Scene::LoadScene(std::shared_ptr<const Document> doc, bool async) {
    auto l = std::make_shared<SceneLoad>();
    l->m_doc = std::move(doc);
    l->sceneName = l->m_doc ? l->m_doc->source : std::string();
    // The name is the file name without folder and extension: "scenes/city.json" becomes
    // "city.json", then "city".
    if (auto slash = l->sceneName.find_last_of('/'); slash != std::string::npos) l->sceneName.erase(0, slash + 1);
    if (l->sceneName.ends_with(".json")) l->sceneName.resize(l->sceneName.size() - 5);
    l->m_async = async;
    m_loads.push_back(l);
    return l;
}

void Scene::RunHook(uint32_t hook, void (Component::*fn)(), const char* name) {
    std::vector<Component*>& list = hook == kHookUpdate ? m_update
                                    : hook == kHookLateUpdate ? m_late
                                    : hook == kHookFixedUpdate ? m_fixed
                                                               : m_gui;
    Walk w(m_traversal);
    // Taken before the walk, so a component enabled by a hook joins this list's next walk. Entries
    // emptied meanwhile are skipped.
    size_t n = list.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = list[i];
        if (c && c->m_started && c->m_live) CallHook(*c, name, [c, fn] { (c->*fn)(); });
    }
}

void Scene::FixedUpdate() {
    RunPendingStarts();
    RunHook(kHookFixedUpdate, &Component::FixedUpdate, "FixedUpdate");
}

void Scene::Update() {
    RunPendingStarts();
    RunHook(kHookUpdate, &Component::Update, "Update");
}

// Starts are not run here: a component enabled during Update gets no LateUpdate until its Start
// has run.
void Scene::LateUpdate() { RunHook(kHookLateUpdate, &Component::LateUpdate, "LateUpdate"); }
void Scene::GUI() { RunHook(kHookGUI, &Component::OnGUI, "OnGUI"); }

void Scene::Destroy(Object* target, float delay) {
    if (!target) return;
    if (auto* e = dynamic_cast<Entity*>(target)) {
        if (e->m_destroying) return;
    }
    // The id is stored rather than the pointer, so a target that is gone by then, or was queued
    // twice, is simply not found. Without a delay the time is 0, due at the next EndOfFrame; a
    // delay of 0.5 asked for at 12.0 gives 12.5 in game time.
    m_destroy.push_back({target->Id(), delay > 0 ? Time::timeD() + delay : 0.0});
}

void Scene::DestroyImmediate(Object* target) {
    if (!target) return;
    if (auto* e = dynamic_cast<Entity*>(target)) {
        ReallyDestroy(*e);
    } else if (auto* c = dynamic_cast<Component*>(target)) {
        ReallyDestroy(*c);
    }
}

// Frees the component at the end, so the caller must not use it afterwards.
void Scene::ReallyDestroy(Component& c) {
    if (c.m_destroyed) return;
    ++m_structure;
    Entity& e = *c.m_entity;
    if (c.m_live) {
        c.m_live = false;
        OnComponentLive(c, false);
        CallHook(c, "OnDisable", [&c] { c.OnDisable(); });
    }
    Scheduler::StopOwned(c.Id());
    // Set before OnDestroy, so a hook that destroys the same component again returns at the top.
    c.m_destroyed = true;
    if (c.m_awoken) CallHook(c, "OnDestroy", [&c] { c.OnDestroy(); });
    // Once more, for routines that OnDestroy itself started.
    Scheduler::StopOwned(c.Id());
    DropPendingStart(c);
    auto& v = e.m_components;
    // Looked up only now, because the hooks may have added or removed components of this entity.
    auto it = std::find_if(v.begin(), v.end(), [&](auto& p) { return p.get() == &c; });
    if (it != v.end()) v.erase(it);
}

void Scene::ReallyDestroy(Entity& e) {
    if (!e.m_inScene) return;
    ++m_structure;
    e.m_destroying = true;
    // Children first, as designers expect OnDestroy to see its parent still there.
    while (!e.m_transform.children().empty()) ReallyDestroy(e.m_transform.children().back()->entity());
    // Two passes, both from last to first: every component is disabled before the first OnDestroy
    // is called, and none of this entity's is freed until the entity is.
    for (size_t i = e.m_components.size(); i-- > 0;) {
        Component& c = *e.m_components[i];
        if (c.m_live) {
            c.m_live = false;
            OnComponentLive(c, false);
            CallHook(c, "OnDisable", [&c] { c.OnDisable(); });
        }
        Scheduler::StopOwned(c.Id());
    }
    for (size_t i = e.m_components.size(); i-- > 0;) {
        Component& c = *e.m_components[i];
        if (c.m_destroyed) continue;
        c.m_destroyed = true;
        ++m_structure;
        if (c.m_awoken) CallHook(c, "OnDestroy", [&c] { c.OnDestroy(); });
        Scheduler::StopOwned(c.Id());
        DropPendingStart(c);
    }
    Scheduler::StopOwned(e.Id());  // timed work that belongs to the entity itself
    // A hook above may have destroyed it already, or given it new children.
    while (!e.m_transform.children().empty()) ReallyDestroy(e.m_transform.children().back()->entity());
    if (!e.m_inScene) return;
    e.m_activeInHierarchy = false;
    e.m_inScene = false;
    if (Transform* p = e.m_transform.parent()) {
        p->RemoveChild(e.m_transform);
        e.m_transform.m_parent = nullptr;
    } else {
        m_roots.Remove(e);
    }
    size_t idx = e.m_index;
    // The last entity fills the gap: with five, removing index 1 moves the one at 4 there and sets
    // its m_index to 1. m_all therefore does not keep creation order.
    std::unique_ptr<Entity> owned = std::move(m_all[idx]);
    if (idx != m_all.size() - 1) {
        m_all[idx] = std::move(m_all.back());
        m_all[idx]->m_index = idx;
    }
    m_all.pop_back();
    // Freed last, when neither m_all nor its parent or m_roots refers to it any more.
    owned.reset();
}

void Scene::EndOfFrame() {
    // Before the destruction, so what these routines destroy without a delay still goes in this
    // frame.
    Scheduler::Tick(Scheduler::Phase::EndOfFrame);
    double now = Time::timeD();
    // Destroy what is due; what is destroyed meanwhile (OnDestroy) waits for the next pass.
    std::vector<Pending>& due = m_destroyDue;
    std::vector<Pending>& later = m_destroyLater;
    due.clear();
    later.clear();
    for (const Pending& p : m_destroy) (p.at <= now ? due : later).push_back(p);
    // m_destroy now holds only later entries, and calls to Destroy from the hooks below append to
    // it, not to the list being walked.
    m_destroy.swap(later);
    for (const Pending& p : due) {
        Object* o = Object::Resolve(p.target);
        if (!o) continue;
        if (auto* e = dynamic_cast<Entity*>(o)) {
            ReallyDestroy(*e);
        } else if (auto* c = dynamic_cast<Component*>(o)) {
            ReallyDestroy(*c);
        }
    }
    // Closed after the destruction, so the gaps it made go in the same pass.
    if (m_dirtyLists) {
        Compact(m_update);
        Compact(m_late);
        Compact(m_fixed);
        Compact(m_gui);
        m_dirtyLists = false;
    }
}

// Goes through all entities and returns the first match in m_all; with equal names, which one that
// is can change after a removal.
Entity* Scene::Find(std::string_view name) const {
    for (auto& e : m_all)
        if (e->m_activeInHierarchy && e->name == name) return e.get();
    return nullptr;
}

Entity* Scene::FindIncludingInactive(std::string_view name) const {
    for (auto& e : m_all)
        if (e->name == name) return e.get();
    return nullptr;
}

void Scene::ForEachEntity(const std::function<void(Entity&)>& fn, bool includeInactive) const {
    // Works on a snapshot of references, so `fn` may create and destroy entities: destroyed ones
    // are skipped, new ones are not visited. The active state is tested when the snapshot is
    // taken, not before each call.
    std::vector<Ref<Entity>> all;
    all.reserve(m_all.size());
    for (auto& e : m_all)
        if (includeInactive || e->m_activeInHierarchy) all.emplace_back(e.get());
    for (auto& r : all)
        if (Entity* e = r.get()) fn(*e);
}

// Unlike Build, this takes persistent roots too, and it repeats until no root is left, so entities
// created by the last hooks go as well. Queued loads and delayed destruction are dropped.
void Scene::Clear() {
    ++m_tearingDown;
    // The earlier value is put back afterwards, so a nested Clear does not end the outer one's
    // state.
    bool wasClearing = std::exchange(m_clearing, true);
    m_sceneTearDown.Invoke(true);
    while (!m_roots.empty()) ReallyDestroy(*m_roots.back());
    m_clearing = wasClearing;
    --m_tearingDown;
    m_destroy.clear();
    m_loads.clear();
    for (Component* c : m_starts)
        if (c) c->m_startSlot = -1;
    m_starts.clear();
    m_startHoles = 0;
    m_update.clear();
    m_late.clear();
    m_fixed.clear();
    m_gui.clear();
    m_dirtyLists = false;
    m_activeName.clear();
    m_sceneLoaded.Clear();
}

void Destroy(Object* target, float delay) { Scene::Get().Destroy(target, delay); }
void DestroyImmediate(Object* target) { Scene::Get().DestroyImmediate(target); }

}  // namespace sr
