/*
 * Turns parsed scene and template data into live entities, and live entities back into data. A
 * Builder expands the document and its nested templates into scopes, queueing each component with
 * its data; it then reads the fields, resolving each reference in the scope it was written in, and
 * sets on-road placements on a surface. An Instantiation holds the inactive result until Wake
 * parents and activates it. Copying an entity takes the same path, through a document that Capture
 * writes. Field overrides sit in one static list and are applied to each component right after its
 * fields are read.
 */
#include "engine/core/Document.h"

#include <algorithm>
#include <deque>
#include <map>
#include <optional>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Surface.h"
#include "engine/core/Scene.h"

namespace sr {

// ---------------- documents ----------------

std::shared_ptr<const Document> Document::Parse(std::string_view text, std::string source, std::string* error) {
    auto d = std::make_shared<Document>();
    d->source = std::move(source);
    std::string err;
    if (!ParseJson(text, d->root, &err)) {
        // A caller that passes error gets the message there and nothing is logged; otherwise the
        // log has it with the source in front.
        if (error) *error = err;  // the caller says what it means
        else Log::Error(d->source + ": " + err);
        return nullptr;
    }
    return d;
}

std::shared_ptr<const Document> Document::FromFile(const std::string& path) {
    std::string text;
    // Null here comes without a message of this function's own, unlike a text that does not parse.
    if (!ReadTextFile(path, text)) return nullptr;
    return Parse(text, path);
}

std::shared_ptr<const Document> Document::FromValue(Value root, std::string source) {
    auto d = std::make_shared<Document>();
    d->root = std::move(root);
    d->source = std::move(source);
    return d;
}

// ---------------- --set overrides ----------------

namespace {
struct Override {
    std::string type, field;
    Value value;
};
std::vector<Override>& Overrides() {
    static std::vector<Override> o;
    return o;
}
}  // namespace

void SetFieldOverrides(const std::vector<std::pair<std::string, std::string>>& sets) {
    // Each call replaces the whole list, so an empty set of overrides clears earlier ones.
    Overrides().clear();
    for (const auto& [key, text] : sets) {
        // The last dot splits, so the name of a nested class keeps its own:
        // "TestConsole.MyDebug.size" gives the type "TestConsole.MyDebug" and the field "size".
        size_t dot = key.rfind('.');
        if (dot == std::string::npos) {
            Log::Error("--set " + key + "=" + text + ": expected Component.field=value");
            continue;
        }
        Value v;
        if (!ParseJson(text, v)) v = Value(text);  // a bare word is a string (an enum name, say)
        Overrides().push_back({key.substr(0, dot), key.substr(dot + 1), std::move(v)});
    }
}

// Tries the value on a throwaway component that is attached to no entity, so the scene and the
// list of overrides stay as they are. problem is written only when the result is false.
bool CheckFieldOverride(const std::string& key, const std::string& text, std::string& problem) {
    size_t dot = key.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == key.size()) {
        problem = "expected Component.field=value";
        return false;
    }
    const std::string type = key.substr(0, dot), field = key.substr(dot + 1);
    const ComponentRegistry::Info* info = ComponentRegistry::Find(type);
    if (!info) {
        problem = "there is no component type " + type;
        return false;
    }
    // A fresh component serves twice: its captured fields show whether the name exists, then it
    // takes the value.
    std::unique_ptr<Component> probe = info->create();
    if (!CaptureFields(*probe).Find(field)) {
        problem = type + " has no designer field " + field;
        return false;
    }
    Value v;
    if (!ParseJson(text, v)) v = Value(text);
    Value fields = Value::MakeObject();
    fields[field] = std::move(v);
    // The reader logs what is wrong; keep that line for the message instead of echoing it.
    std::string detail;
    bool echo = Log::echo();
    Log::SetEcho(false);
    // The listener refers to this function's locals, so it is disconnected before they go. It
    // keeps the first line, the one nearest the cause if several follow.
    Connection listener = Log::OnMessage().Connect([&](LogLevel, const std::string& line, const std::string&) {
        if (detail.empty()) detail = line;
    });
    int errors = ApplyFields(*probe, fields, type + "." + field);
    listener.Disconnect();
    // The former echo setting is put back, which may have been off already.
    Log::SetEcho(echo);
    if (errors) {
        problem = detail.empty() ? "the value does not suit the field" : detail;
        return false;
    }
    return true;
}

// Runs after the component's own data is read, so an override beats both the document and a
// placement's "set". Overrides go in list order: of two for the same field, the later one stands.
static void ApplyOverrides(Component& c) {
    if (Overrides().empty()) return;
    std::string_view type = c.TypeName();
    for (const Override& o : Overrides()) {
        if (o.type != type) continue;
        Value fields = Value::MakeObject();
        fields[o.field] = o.value;
        ApplyFields(c, fields, "--set " + o.type + "." + o.field);
    }
}

// ---------------- instantiation ----------------
//
// One Builder per Instantiate call. Each document it expands (the one given, and every
// template an entry places, nested) is a Scope: its own ids, its own references. Entities and
// components are all made first, inactive; then every component's fields are read (a placed
// template's "set" patches its copy of the data beforehand, so there is one read); then
// templates placed "onRoad" find the road; then the tree wakes.

namespace {
constexpr int kMaxEntityDepth = 64;
// Bounds chains in which no template repeats; a template that contains itself is caught by name
// before this limit matters.
constexpr size_t kMaxTemplateDepth = 16;
// Templates that each place a few of the next multiply: past this many entities made by
// placements in one document, the rest are left out (said once).
constexpr size_t kMaxPlacedEntities = 50000;
constexpr const char* kScopeKey = "@scope";  // marks a reference written in a placing document

// Counts ancestors, 0 for a root. The count stops at one past the limit, which is enough for the
// comparison in Link.
int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p && d <= kMaxEntityDepth; p = p->parent()) ++d;
    return d;
}

// Two numbers keep the fallback's z: [2, 3] with a fallback of (1, 1, 1) gives (2, 3, 1). Anything
// that is not an array of at least two gives the whole fallback.
Vec3 ReadVec3(const Value* v, Vec3 fallback) {
    if (!v || !v->IsArray() || v->Size() < 2) return fallback;
    return {float((*v)[0].AsDouble()), float((*v)[1].AsDouble()), v->Size() > 2 ? float((*v)[2].AsDouble()) : fallback.z};
}

class Builder;

// One expanded document. Ids and entry names are looked up within a scope, so the same template
// placed twice gives two scopes whose ids do not clash.
struct Scope {
    size_t index = 0;                            // in the builder's scopes
    const Document* doc = nullptr;
    std::string where;                           // message prefix
    std::unordered_map<int64_t, Entity*> byId;
    // An entry that could not be made leaves a null here, so positions match the document's list.
    std::vector<Entity*> entries;                // each entry's entity (a placed root), for paths
    std::vector<Entity*> roots;
};

class ScopeResolver final : public RefResolver {
public:
    ScopeResolver(Builder& b, Scope& s) : m_builder(b), m_scope(s) {}
    Object* Resolve(const Value& v, RefField& r, std::string& problem) override;

private:
    Builder& m_builder;
    Scope& m_scope;
};

// A component waiting for its fields. data points into a document or into Builder::m_patched, so
// both must stay in place until ReadFields has run.
struct Pending {
    Component* component;
    const Value* data;
    Scope* scope;
};

// at points into the placing document and is read again in PlaceOnRoad, after its kinds were
// checked in Place.
struct Placement {
    Ref<Entity> root;
    const Value* at = nullptr;
    std::string label;
};

class Builder {
public:
    explicit Builder(int& errors) : m_errors(errors) {}
    // Makes a document's entities and components into a new scope; its roots, inactive.
    Scope& Expand(const Document& doc, std::string where);
    void ReadFields();
    void PlaceOnRoad();
    // Created entities and whether each wants to be active, for waking.
    std::vector<std::pair<Ref<Entity>, bool>> created;
    // A deque, because Pending entries and Expand calls still in progress hold references to
    // scopes while nested templates append more.
    std::deque<Scope> scopes;

    Entity* FindPath(Scope& s, std::string_view path, std::string& problem);

private:
    void Fail(const std::string& line) {
        Log::Error(line);
        ++m_errors;
    }
    Entity* MakeEntity(Scope& s, const Value& ed, const std::string& label);
    void CheckEntityKeys(const Value& ed, const std::string& label);
    Entity* Place(Scope& s, const Value& ed, const std::string& label);
    bool PatchOverride(Scope& placer, Entity& root, size_t pendingFrom, const std::string& key, const Value& value,
                       std::string& problem);
    void Link(Scope& s, Entity& e, const Value& ed);

    int& m_errors;
    std::vector<Pending> m_pending;
    // A deque here too: Pending::data points at its elements while others are added.
    std::deque<Value> m_patched;                  // component data with a placement's "set"
    std::vector<Placement> m_placements;
    // Keeps placed templates alive until the Builder ends, as Pending::data, Placement::at and
    // Scope::doc point into them.
    std::vector<std::shared_ptr<const Document>> m_held;
    std::vector<std::string> m_stack;             // templates being expanded, outermost first
    // Rises in MakeEntity while a template is being expanded; a placement that is dropped
    // afterwards does not lower it.
    size_t m_placedEntities = 0;
    bool m_saidTooMany = false;
};

// A value with "ref" names an entity by id or path within a scope; one without it goes to the
// external resolver. An entity field takes the entity itself. A component field tries the
// "component" index first and otherwise takes the entity's first component that the field accepts.
Object* ScopeResolver::Resolve(const Value& v, RefField& r, std::string& problem) {
    const Value* id = v.Find("ref");
    if (!id) return ExternalResolver().Resolve(v, r, problem);
    Scope* scope = &m_scope;
    // A placement's "set" moves a reference into the template's data, where the same id could mean
    // another entity. The tag holds the index of the scope it was written in; without a valid one
    // the component's own scope is used.
    if (const Value* in = v.Find(kScopeKey); in && in->IsInt() && in->AsInt() >= 0 &&
                                             size_t(in->AsInt()) < m_builder.scopes.size())
        scope = &m_builder.scopes[size_t(in->AsInt())];
    Entity* e = nullptr;
    if (id->IsString()) {
        e = m_builder.FindPath(*scope, id->AsString(), problem);
        if (!e) return nullptr;
    } else if (id->IsInt()) {
        auto it = scope->byId.find(id->AsInt());
        if (it == scope->byId.end()) {
            problem = "refers to a missing entity id " + std::to_string(id->AsInt());
            return nullptr;
        }
        e = it->second;
    } else {
        problem = "has a reference that is neither an id nor a path";
        return nullptr;
    }
    if (r.entity) return e;
    if (const Value* ci = v.Find("component"); ci && ci->IsInt()) {
        int64_t i = ci->AsInt();
        // An index out of range, or one whose component is of another type, is not an error yet:
        // the search below still gets its chance.
        if (i >= 0 && size_t(i) < e->components().size() && r.accepts(e->components()[size_t(i)].get()))
            return e->components()[size_t(i)].get();
    }
    for (auto& c : e->components())
        if (r.accepts(c.get())) return c.get();
    problem = "refers to entity '" + e->name + "', which has no component of that type";
    return nullptr;
}

// The first name is matched against the document's own entries, placed roots included, but not
// against what lies inside a placed template. The rest of the path is followed down from that
// entity.
Entity* Builder::FindPath(Scope& s, std::string_view path, std::string& problem) {
    const size_t slash = path.find('/');
    // Without a slash the position is npos, and substr then gives the whole path.
    const std::string_view first = path.substr(0, slash);
    Entity* found = nullptr;
    int count = 0;
    for (Entity* e : s.entries)
        if (e && e->name == first) {
            found = found ? found : e;
            ++count;
        }
    // Two entries of one name are refused rather than settled by order, so a path cannot silently
    // change its meaning when entries are moved.
    if (count != 1) {
        problem = count == 0 ? "refers to a path '" + std::string(path) + "' that leads nowhere (no entity '" +
                                   std::string(first) + "')"
                             : "refers to a path '" + std::string(path) + "' whose first name '" + std::string(first) +
                                   "' is taken by " + std::to_string(count) + " entities";
        return nullptr;
    }
    if (slash == std::string_view::npos) return found;
    Entity* e = found->FindChild(path.substr(slash + 1));
    if (!e) problem = "refers to a path '" + std::string(path) + "' that leads nowhere";
    return e;
}

// A misspelt key or a value of the wrong kind would otherwise leave its default in silence
// (a root for a lost "parent", a name "Entity"): each is a line, and the entity loads.
void Builder::CheckEntityKeys(const Value& ed, const std::string& label) {
    // "parent" is a known key here, but its value is judged in Link, once the ids and paths it may
    // name exist.
    static const char* const kKeys[] = {"id", "name", "tag", "layer", "active", "transform", "components", "parent"};
    for (const auto& m : ed.AsMembers()) {
        const bool known = std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return m.key == k; }) !=
                           std::end(kKeys);
        const Value& v = m.value;
        if (!known) Fail(label + ": unknown field '" + m.key + "'");
        else if ((m.key == "name" || m.key == "tag") && !v.IsString())
            Fail(label + ": field '" + m.key + "' expects a string, got " + Value::KindName(v.kind()));
        else if (m.key == "active" && !v.IsBool())
            Fail(label + ": field 'active' expects a boolean, got " + Value::KindName(v.kind()));
        else if ((m.key == "id" && !v.IsInt()) || (m.key == "layer" && !v.IsInt() && !v.IsString()))
            Fail(label + ": field '" + m.key + "' expects " + (m.key == "id" ? "an integer" : "a layer name") + ", got " +
                 Value::KindName(v.kind()));
        else if (m.key == "components" && !v.IsArray())
            Fail(label + ": field 'components' expects an array, got " + Value::KindName(v.kind()));
        else if (m.key == "transform" && !v.IsObject())
            Fail(label + ": field 'transform' expects an object, got " + Value::KindName(v.kind()));
        else if (m.key == "transform")
            for (const auto& t : v.AsMembers()) {
                const bool vec = t.value.IsArray() && t.value.Size() >= 2 && t.value.Size() <= 3 &&
                                 std::all_of(t.value.AsArray().begin(), t.value.AsArray().end(),
                                             [](const Value& n) { return n.IsNumber(); });
                if (t.key != "position" && t.key != "rotation" && t.key != "scale")
                    Fail(label + ": unknown field 'transform." + t.key + "'");
                else if (!vec)
                    Fail(label + ": field 'transform." + t.key + "' expects 2 or 3 numbers");
            }
    }
}

// Makes one plain entity with its components, but reads no component fields: they are queued,
// since a reference may name an entity that comes later in the document.
Entity* Builder::MakeEntity(Scope& s, const Value& ed, const std::string& label) {
    std::string name = ed.Find("name") && ed.Find("name")->IsString() ? ed.Find("name")->AsString() : "Entity";
    Entity* e = Scene::Get().CreateEntity(name, nullptr);
    // Inactive before any component is added, so no hook runs on a half-built tree. What the
    // document asks for is kept in created for Wake.
    e->SetActive(false);
    const Value* active = ed.Find("active");
    // A missing or non-boolean "active" counts as true.
    created.emplace_back(Ref<Entity>(*e), !active || !active->IsBool() || active->AsBool());
    // The stack is empty while the outermost document makes its own entities, so these do not
    // count against the limit on placements.
    if (!m_stack.empty()) ++m_placedEntities;
    if (const Value* t = ed.Find("tag"); t && t->IsString()) e->tag = t->AsString();
    if (const Value* l = ed.Find("layer")) {
        if (l->IsInt()) {
            // An out-of-range layer is reported and the entity keeps the layer it was created
            // with.
            if (l->AsInt() < 0 || l->AsInt() > 31) Fail(label + ": layer " + std::to_string(l->AsInt()) + " is not between 0 and 31");
            else e->layer = int(l->AsInt());
        } else if (l->IsString()) {
            int layer = LayerFromName(l->AsString());
            if (layer < 0) Fail(label + ": unknown layer '" + l->AsString() + "'");
            else e->layer = layer;
        }
    }
    if (const Value* t = ed.Find("transform")) {
        e->transform().localPosition(ReadVec3(t->Find("position"), {}));
        e->transform().localEulerAngles(ReadVec3(t->Find("rotation"), {}));
        e->transform().localScale(ReadVec3(t->Find("scale"), {1, 1, 1}));
    }
    CheckEntityKeys(ed, label);
    if (const Value* cl = ed.Find("components"); cl && cl->IsArray()) {
        for (const Value& cd : cl->AsArray()) {
            const Value* type = cd.Find("type");
            if (!type || !type->IsString()) {
                Fail(label + ": a component without a \"type\"");
                continue;
            }
            const ComponentRegistry::Info* info = ComponentRegistry::Find(type->AsString());
            if (!info) {
                Fail(label + ": unknown component type '" + type->AsString() + "'");
                continue;
            }
            auto c = info->create();
            // Set while the component still has no entity, so only the flag changes and OnEnable
            // or OnDisable is not called.
            if (const Value* en = cd.Find("enabled"); en && en->IsBool()) c->enabled(en->AsBool());
            // The entry keeps the address of cd, not a copy, so the document must outlive
            // ReadFields.
            m_pending.push_back({e->AddComponentInstance(std::move(c), info->hooks), &cd, &s});
        }
    }
    return e;
}

// A template entry: {"template": "Prefabs/Road/boost", "name": "Boost@100", "at": {"x": 100.9,
// "onRoad": true}, "scale": [1, 1, 1], "set": {"AddVectory._AddForce": 220}}. Null (logged,
// nothing left behind) when it cannot be placed as written.
Entity* Builder::Place(Scope& s, const Value& ed, const std::string& label) {
    // The checks up to the template's entity list make nothing and can simply return null. After
    // the expansion there is something to undo, so each later failure goes through drop.
    const Value* tv = ed.Find("template");
    if (!tv->IsString() || tv->AsString().empty()) {
        Fail(label + ": field 'template' expects a template name");
        return nullptr;
    }
    const std::string path = tv->AsString();
    static const char* const kKeys[] = {"template", "id", "name", "parent", "active", "at", "scale", "rotation", "set"};
    for (const auto& m : ed.AsMembers())
        if (std::find_if(std::begin(kKeys), std::end(kKeys), [&](const char* k) { return m.key == k; }) == std::end(kKeys)) {
            // Stricter than a plain entity, which loads in spite of an unknown key: here the whole
            // placement is refused.
            Fail(label + ": unknown field '" + m.key + "' (a placed template takes template, id, name, parent, active, "
                         "at, scale, rotation, set); left out");
            return nullptr;
        }
    // m_stack holds the templates being expanded right now, so finding path there means it
    // contains itself. If "a" places "b" and "b" places "a", the message shows "a -> b -> a". The
    // same template placed twice side by side is no cycle, as the first has been popped by then.
    if (std::find(m_stack.begin(), m_stack.end(), path) != m_stack.end()) {
        std::string chain;
        for (const std::string& t : m_stack) chain += t + " -> ";
        Fail(label + ": field 'template' makes a cycle (" + chain + path + "); left out");
        return nullptr;
    }
    // Tested before a template is expanded, not for each entity: at 49,999 one more template still
    // gets all its plain entities, and the placements after that are refused.
    if (m_placedEntities >= kMaxPlacedEntities) {
        if (!m_saidTooMany)
            Fail(label + ": field 'template': placements have made " + std::to_string(kMaxPlacedEntities) +
                 " entities already; this one and any further are left out");
        m_saidTooMany = true;
        return nullptr;
    }
    // With 16 templates open, a seventeenth level is refused.
    if (m_stack.size() >= kMaxTemplateDepth) {
        Fail(label + ": field 'template' nests templates deeper than " + std::to_string(kMaxTemplateDepth) + "; left out");
        return nullptr;
    }
    std::string problem;
    auto doc = Resources::LoadTemplate(path, &problem);
    if (!doc) {
        Fail(label + ": field 'template': there is no usable template '" + path + "' (it " + problem + "); left out");
        return nullptr;
    }
    // Expand takes this array without testing for it, so it has to be checked here.
    const Value* list = doc->root.Find("entities");
    if (!list || !list->IsArray()) {
        Fail(label + ": field 'template': '" + path + "' has no \"entities\" array; left out");
        return nullptr;
    }
    m_held.push_back(doc);
    // Whatever lies past these sizes after the expansion belongs to this placement, nested ones
    // included. The loops below and drop depend on that.
    const size_t createdFrom = created.size(), pendingFrom = m_pending.size(), placementsFrom = m_placements.size();
    m_stack.push_back(path);
    // The label goes into the scope's prefix, so an error deep in a template also tells which
    // entry placed it.
    Scope& inner = Expand(*doc, path + " (placed by " + label + ")");
    m_stack.pop_back();

    Entity* root = nullptr;
    // Any other number of roots, none included, gets an entity of its own on top, named after the
    // last part of the path: "Prefabs/Road/boost" gives "boost".
    if (inner.roots.size() == 1) {
        root = inner.roots.front();
    } else {
        // Several roots: they are kept together under one entity named by the entry.
        root = Scene::Get().CreateEntity(path.substr(path.find_last_of('/') + 1), nullptr);
        root->SetActive(false);
        // Listed like any other created entity, so that the entry's "active" can find it below and
        // Wake can switch it on.
        created.emplace_back(Ref<Entity>(*root), true);
        for (Entity* r : inner.roots) {
            r->transform().SetParent(&root->transform(), false);
        }
    }
    // Undoes the placement after an error. The lists are cut back along with the entities because
    // ReadFields follows the plain component pointers in m_pending. The scope stays in scopes,
    // since removing it could shift the indices that tagged references hold.
    auto drop = [&](const std::string& line) {
        Fail(line + "; left out");
        DestroyImmediate(root);  // the template's roots are it or under it
        created.resize(createdFrom);
        m_pending.resize(pendingFrom);
        m_placements.resize(placementsFrom);
        return nullptr;
    };
    // Marks what came out of the template below its root. The root of a nested placement, left
    // unmarked by its own call, is marked here by the outer one.
    for (size_t i = createdFrom; i < created.size(); ++i)
        if (Entity* e = created[i].first.get(); e && e != root) e->placedPart = true;

    if (const Value* n = ed.Find("name")) {
        if (!n->IsString()) return drop(label + ": field 'name' expects a string, got " + Value::KindName(n->kind()));
        root->name = n->AsString();
    }
    if (const Value* a = ed.Find("active")) {
        if (!a->IsBool()) return drop(label + ": field 'active' expects a boolean, got " + Value::KindName(a->kind()));
        // The wish is recorded in created and not set on the entity, which has to stay inactive
        // until Wake.
        for (size_t i = createdFrom; i < created.size(); ++i)
            if (created[i].first.get() == root) created[i].second = a->AsBool();
    }
    Transform& t = root->transform();
    if (const Value* at = ed.Find("at")) {
        if (!at->IsObject()) return drop(label + ": field 'at' expects an object {\"x\", \"y\", \"z\", \"onRoad\"}");
        // Starts from the template's own position, so an axis the entry leaves out keeps its
        // value: {"x": 5} on a root at (1, 2, 3) gives (5, 2, 3).
        Vec3 p = t.localPosition();
        for (const auto& m : at->AsMembers()) {
            float* axis = m.key == "x" ? &p.x : m.key == "y" ? &p.y : m.key == "z" ? &p.z : nullptr;
            if (axis) {
                if (!m.value.IsNumber()) return drop(label + ": field 'at." + m.key + "' expects a number");
                *axis = float(m.value.AsDouble());
            } else if (m.key == "onRoad") {
                if (!m.value.IsBool()) return drop(label + ": field 'at.onRoad' expects a boolean");
            } else {
                return drop(label + ": unknown field 'at." + m.key + "'");
            }
        }
        t.localPosition(p);
        // Only noted for now: the road may belong to an entry not made yet, and the surfaces have
        // not read their fields. The label is copied for a message at that time.
        if (const Value* r = at->Find("onRoad"); r && r->AsBool()) m_placements.push_back({Ref<Entity>(*root), at, label});
    }
    for (const char* key : {"scale", "rotation"}) {
        const Value* v = ed.Find(key);
        if (!v) continue;
        if (!v->IsArray() || v->Size() < 2 || v->Size() > 3 || !(*v)[0].IsNumber() || !(*v)[1].IsNumber() ||
            (v->Size() == 3 && !(*v)[2].IsNumber()))
            return drop(label + ": field '" + key + "' expects an array of 2 or 3 numbers");
        // The first letter tells "scale" from "rotation". Two numbers keep the template's own z.
        if (key[0] == 's') t.localScale(ReadVec3(v, t.localScale()));
        else t.localEulerAngles(ReadVec3(v, t.localEulerAngles()));
    }
    // Changes the data queued for this placement before it is read. An inner placement has already
    // done its own "set" by now, so for the same field the outer one wins.
    if (const Value* set = ed.Find("set")) {
        if (!set->IsObject()) return drop(label + ": field 'set' expects an object of \"Type.field\": value");
        for (const auto& m : set->AsMembers())
            if (!PatchOverride(s, *root, pendingFrom, m.key, m.value, problem))
                return drop(label + ": set '" + m.key + "': " + problem);
    }
    return root;
}

// "Type.field" (on the placed root, or on the one entity of the template that has a Type) or
// "Child/Path/Type.field": checked against the type's fields, then written into that
// component's data, so the one read of its fields takes it.
bool Builder::PatchOverride(Scope& placer, Entity& root, size_t pendingFrom, const std::string& key, const Value& value,
                            std::string& problem) {
    const size_t dot = key.rfind('.');
    // Searching back from the dot splits off the child path: "Arrow/Left/Mover.speed" has its last
    // slash at 10 and its dot at 16, which gives the child "Arrow/Left", the type "Mover" and the
    // field "speed".
    const size_t slash = key.rfind('/', dot);
    // The last test catches an empty type, as in ".speed" or "Arrow/.speed", where the dot stands
    // right where the type should begin.
    if (dot == std::string::npos || dot + 1 == key.size() || dot == (slash == std::string::npos ? 0 : slash + 1)) {
        problem = "is not \"Type.field\" or \"Child/Type.field\"";
        return false;
    }
    const std::string type = key.substr(slash == std::string::npos ? 0 : slash + 1, dot - (slash == std::string::npos ? 0 : slash + 1));
    const std::string field = key.substr(dot + 1);
    Component* target = nullptr;
    // The first component of exactly that type; a class derived from it has another type name and
    // does not match.
    auto onEntity = [&](Entity& e) -> Component* {
        for (auto& c : e.components())
            if (!c->destroyed() && c->TypeName() == type) return c.get();
        return nullptr;
    };
    if (slash != std::string::npos) {
        Entity* e = root.FindChild(std::string_view(key).substr(0, slash));
        if (!e) {
            problem = "names a child '" + key.substr(0, slash) + "' the template does not have";
            return false;
        }
        target = onEntity(*e);
    } else if (!(target = onEntity(root))) {
        std::vector<Component*> found;
        // Reached when the root has no such component. The whole tree below is searched, and the
        // visiting order does not matter because more than one match is refused. A match on the
        // root wins without a look at the children.
        std::vector<Transform*> walk(root.transform().children());
        while (!walk.empty()) {
            Entity& e = walk.back()->entity();
            walk.pop_back();
            if (Component* c = onEntity(e)) found.push_back(c);
            walk.insert(walk.end(), e.transform().children().begin(), e.transform().children().end());
        }
        if (found.size() > 1) {
            problem = "is ambiguous: " + std::to_string(found.size()) + " entities of the template have a " + type +
                      " (write \"Child/" + type + "." + field + "\")";
            return false;
        }
        if (!found.empty()) target = found.front();
    }
    Pending* p = nullptr;  // the target's data, among what this placement made
    // Looks only among the data queued by this placement. A target that is still null skips the
    // loop and ends in the same message as one without data.
    for (size_t i = pendingFrom; target && !p && i < m_pending.size(); ++i)
        if (m_pending[i].component == target) p = &m_pending[i];
    if (!p) {
        problem = "names a component " + type + " the template does not have there";
        return false;
    }
    // A dry read on a fresh component of the type: the field exists, is a designer field and
    // the value suits it.
    const ComponentRegistry::Info* info = ComponentRegistry::Find(type);
    std::unique_ptr<Component> probe = info->create();
    Value one = Value::MakeObject();
    one[field] = value;
    int errors = 0;
    ValueReader check(&one, "", nullptr, &errors);
    check.CheckOnly(&problem);
    probe->Reflect(check);
    // No name is excused here, so a field the type does not have counts as an error. ReadFields
    // excuses "type" and "enabled" because it reads the whole component entry.
    check.ReportUnknown({});
    if (errors) return false;
    // References in the value were written in the placing document: they resolve there.
    const int64_t scopeIndex = int64_t(placer.index);
    Value patchedValue = value;
    // Visits the value at any depth with a list of its own instead of recursion, since references
    // can sit inside arrays and nested objects.
    std::vector<Value*> walk{&patchedValue};
    while (!walk.empty()) {
        Value* v = walk.back();
        walk.pop_back();
        if (v->IsObject()) {
            // The tag is added before the members' addresses are taken, because adding a member
            // can move the others.
            if (v->Find("ref")) (*v)[kScopeKey] = scopeIndex;
            for (auto& m : v->AsMembers()) walk.push_back(&m.value);
        } else if (v->IsArray()) {
            for (Value& e : v->AsArray()) walk.push_back(&e);
        }
    }
    bool own = false;  // already a copy of its own (an inner placement patched it)
    for (const Value& v : m_patched) own = own || &v == p->data;
    // The template's document is shared and may be placed many times, so its data is copied before
    // the first change. Further "set" keys for the same component find that copy and add to it.
    if (!own) p->data = &m_patched.emplace_back(*p->data);
    // By now data points into m_patched, whose elements are not const, so the cast does not write
    // to a shared document.
    const_cast<Value&>(*p->data)[field] = std::move(patchedValue);
    return true;
}

// Puts an entity under its parent or among the scope's roots. A parent that cannot be used is an
// error, but the entity is kept as a root and still loads.
void Builder::Link(Scope& s, Entity& e, const Value& ed) {
    const Value* p = ed.Find("parent");
    if (!p || p->IsNull()) {
        s.roots.push_back(&e);
        return;
    }
    Entity* parent = nullptr;
    std::string problem;
    if (p->IsInt()) {
        auto it = s.byId.find(p->AsInt());
        if (it != s.byId.end()) parent = it->second;
        else problem = "parent id " + std::to_string(p->AsInt()) + " does not exist";
    } else if (p->IsString()) {
        parent = FindPath(s, p->AsString(), problem);
        if (!parent) problem = "parent " + problem;
    } else {
        problem = "parent expects an id or a path";
    }
    // Parents are linked one entry at a time, so the loop shows at the entry that would close it:
    // with 2 under 1 already, giving 1 the parent 2 is refused.
    if (parent && (parent == &e || parent->transform().IsChildOf(e.transform()))) {
        problem = "parent would make a loop";
        parent = nullptr;
    }
    // The entity would stand one deeper than its parent: a parent at depth 62 is accepted, one at
    // 63 is not.
    if (parent && Depth(parent->transform()) + 1 >= kMaxEntityDepth) {
        // Tear-down and every walk of the tree follow the chain; keep it bounded.
        problem = "nested deeper than " + std::to_string(kMaxEntityDepth) + " entities; kept as a root";
        parent = nullptr;
    }
    if (!parent) {
        Fail(s.where + ": entity '" + e.name + "': " + problem);
        s.roots.push_back(&e);
        return;
    }
    // false keeps the local values, which the document gives relative to the parent.
    e.transform().SetParent(&parent->transform(), false);
}

// Works in two passes because an entry may name a parent that comes after it. Place calls this
// again for each template, so a nested template is complete, with its tree linked, before the
// outer one goes on.
Scope& Builder::Expand(const Document& doc, std::string where) {
    Scope& s = scopes.emplace_back();
    s.index = scopes.size() - 1;
    s.doc = &doc;
    s.where = std::move(where);
    const Value& list = *doc.root.Find("entities");
    std::vector<const Value*> data;
    // 1. Entities (and placed templates, whole), in document order.
    for (size_t i = 0; i < list.Size(); ++i) {
        const Value& ed = list[i];
        Entity* e = nullptr;
        if (!ed.IsObject()) {
            Fail(s.where + ": entry " + std::to_string(i + 1) + " is not an object");
        } else if (ed.Find("template")) {
            const Value* n = ed.Find("name");
            std::string label = s.where + ": entry " + std::to_string(i + 1);
            if (n && n->IsString()) label += " '" + n->AsString() + "'";
            e = Place(s, ed, label);
        } else {
            std::string name = ed.Find("name") && ed.Find("name")->IsString() ? ed.Find("name")->AsString() : "Entity";
            e = MakeEntity(s, ed, s.where + ": entity '" + name + "'");
        }
        // Pushed even when null, to keep entries and data in step for the second pass.
        s.entries.push_back(e);
        data.push_back(&ed);
        // For a placed template the id stands for its root. If two entries share an id, the later
        // one takes it.
        if (const Value* id = e ? ed.Find("id") : nullptr; id && id->IsInt()) s.byId[id->AsInt()] = e;
    }
    // 2. The tree: parents by id, or by path into a placed template.
    for (size_t i = 0; i < s.entries.size(); ++i) {
        if (Entity* e = s.entries[i]) Link(s, *e, *data[i]);
    }
    return s;
}

// Runs once all scopes are expanded, so a reference may name an entity made before or after its
// own.
void Builder::ReadFields() {
    for (Pending& p : m_pending) {
        Component& c = *p.component;
        std::string where = p.scope->where + ": entity '" + c.entity().name + "' component '" + std::string(c.TypeName()) + "'";
        ScopeResolver resolver(*this, *p.scope);
        ValueReader r(p.data, where, &resolver, &m_errors);
        c.Reflect(r);
        // MakeEntity has already used these two keys; any other key that Reflect did not ask for
        // is reported.
        r.ReportUnknown({"type", "enabled"});
        ApplyOverrides(c);
    }
}

void Builder::PlaceOnRoad() {
    // Leaves early to spare a walk through the whole scene when nothing asks for the road.
    if (m_placements.empty()) return;
    // Surfaces from this document come first and those already in the scene after them. The first
    // that has a top at the given x is used, so a road loaded together with the placement is
    // preferred.
    std::vector<Surface*> surfaces;
    for (Pending& p : m_pending)
        if (auto* s = dynamic_cast<Surface*>(p.component)) surfaces.push_back(s);
    Scene::Get().ForEachEntity([&](Entity& e) {
        for (auto& c : e.components())
            if (auto* s = dynamic_cast<Surface*>(c.get());
                s && !c->destroyed() && std::find(surfaces.begin(), surfaces.end(), s) == surfaces.end())
                surfaces.push_back(s);
    });
    for (Placement& p : m_placements) {
        Entity* root = p.root.get();
        // An earlier placement without a road may have taken this one with it, if this one was
        // under it.
        if (!root) continue;
        Transform& t = root->transform();
        const Value* lift = p.at->Find("y");
        Vec3 local = t.localPosition();
        // The height is cleared before the world position is read: it is replaced below, and under
        // a turned parent it would also shift the x at which the road is looked up.
        t.localPosition({local.x, 0, local.z});
        Vec3 world = t.position();
        std::optional<float> top;
        for (Surface* s : surfaces)
            if ((top = s->SurfaceTop(world.x))) break;
        if (!top) {
            Fail(p.label + ": field 'at.onRoad': there is no road at x " + std::to_string(world.x) + "; left out");
            DestroyImmediate(root);
            continue;
        }
        // "y" is a lift above the road: a top of 3.5 and a "y" of 0.5 give a world height of 4.
        // Without "y" the root sits on the road itself.
        t.position({world.x, *top + (lift ? float(lift->AsDouble()) : 0.f), world.z});
    }
}
}  // namespace

// What has to last from construction to Wake. Refs are used because entities may be destroyed in
// between.
struct Instantiation::Made {
    InstantiateOptions options;
    std::vector<Ref<Entity>> roots;
    std::vector<std::pair<Ref<Entity>, bool>> created;  // and whether each wants to be active
};

Instantiation::Instantiation(const Document& doc, const InstantiateOptions& options) : m_made(std::make_unique<Made>()) {
    m_made->options = options;
    // Without a counter from the caller the count is dropped, though the errors are still in the
    // log.
    int localErrors = 0;
    int& errors = options.errors ? *options.errors : localErrors;
    const Value* list = doc.root.Find("entities");
    if (!list || !list->IsArray()) {
        Log::Error(doc.source + ": a document needs an \"entities\" array");
        ++errors;
        // m_made stays without entities, so Wake then returns an empty list.
        return;
    }
    Builder b(errors);
    Scope& top = b.Expand(doc, doc.source);
    // Taken before PlaceOnRoad, which may destroy some; their Refs then resolve to null and Wake
    // passes over them.
    for (Entity* r : top.roots) m_made->roots.emplace_back(*r);
    // Fields come before the road, so that surfaces made by this same document have their data
    // when they are asked for their top.
    b.ReadFields();
    b.PlaceOnRoad();
    // The Builder and the templates it holds go at the end of this constructor; from here on
    // nothing kept points into a document.
    m_made->created = std::move(b.created);
}

Instantiation::~Instantiation() = default;

// Works once: the lists are cleared at the end, so a second call returns nothing.
std::vector<Entity*> Instantiation::Wake() {
    const InstantiateOptions& options = m_made->options;
    // Wake the tree: Awake and OnEnable, parents first (children take their own flag while
    // the roots are still inactive).
    std::vector<Entity*> out;
    for (Ref<Entity>& r : m_made->roots)
        if (Entity* e = r.get()) out.push_back(e);
    std::unordered_map<Entity*, bool> rootWants;
    for (auto& [ref, active] : m_made->created) {
        Entity* e = ref.get();
        if (!e) continue;
        // A flag set on a child wakes nothing yet, because its root is still inactive. The wishes
        // of the roots are put aside for the last step.
        if (e->parent()) e->SetActive(active);
        else rootWants[e] = active;
    }
    // Roots are attached before they are switched on, so that Awake finds the final parent and an
    // inactive parent keeps them asleep.
    for (Entity* r : out)
        if (options.parent) r->transform().SetParent(&options.parent->transform(), options.worldPositionStays);
    // Without activate the roots stay inactive whatever the document says, and their wishes are
    // forgotten below.
    if (options.activate)
        for (Entity* r : out) r->SetActive(rootWants[r]);
    m_made->roots.clear();
    m_made->created.clear();
    return out;
}

std::vector<Entity*> Instantiate(const Document& doc, const InstantiateOptions& options) {
    return Instantiation(doc, options).Wake();
}

// ---------------- copies of live entities ----------------

namespace {
// Decides how a copy refers to things. A target inside the copied tree is written with its local
// id, so the copy points at its own part; one outside is written as an external reference and
// stays shared with the original.
class LocalDescriber final : public RefDescriber {
public:
    std::unordered_map<uint64_t, int64_t> ids;  // entity ObjectId -> local id
    // Packs both halves of an id into one number: index 2 and generation 3 give 0x200000003.
    static uint64_t Key(ObjectId id) { return (uint64_t(id.index) << 32) | id.generation; }
    Value Describe(Object& target) override {
        Entity* e = dynamic_cast<Entity*>(&target);
        Component* c = dynamic_cast<Component*>(&target);
        if (c) e = &c->entity();
        auto it = e ? ids.find(Key(e->Id())) : ids.end();
        if (it == ids.end()) return ValueWriter::ExternalRef(target);
        Value v = Value::MakeObject();
        v["ref"] = it->second;
        if (c) {
            const auto& list = e->components();
            for (size_t i = 0; i < list.size(); ++i)
                if (list[i].get() == c) v["component"] = int64_t(i);
        }
        return v;
    }
};

// Lists the entity first and then each child's subtree, so a parent comes before its children and
// the root gets id 1.
void Collect(Entity& e, std::vector<Entity*>& out) {
    out.push_back(&e);
    for (Transform* c : e.transform().children()) Collect(c->entity(), out);
}
}  // namespace

Value Capture(Entity& root) {
    std::vector<Entity*> all;
    Collect(root, all);
    LocalDescriber refs;
    // All ids are given out before any component is written, since a reference may point at an
    // entity further down the list.
    for (size_t i = 0; i < all.size(); ++i) refs.ids[LocalDescriber::Key(all[i]->Id())] = int64_t(i + 1);
    Value doc = Value::MakeObject();
    // This reference stays good because doc gets no further members.
    Value& list = doc["entities"];
    list = Value::MakeArray();
    for (size_t i = 0; i < all.size(); ++i) {
        Entity& e = *all[i];
        Value ed = Value::MakeObject();
        ed["id"] = int64_t(i + 1);
        // The root is written without a parent even if it has one; where the copy goes is up to
        // the caller's options.
        if (&e != &root) ed["parent"] = refs.ids[LocalDescriber::Key(e.parent()->Id())];
        ed["name"] = e.name;
        ed["tag"] = e.tag;
        ed["layer"] = int64_t(e.layer);
        // The entity's own flag, not whether it is active in the hierarchy: a copy made under an
        // inactive parent would otherwise stay off for good.
        ed["active"] = e.activeSelf();
        Value& t = ed["transform"];
        Vec3 p = e.transform().localPosition(), r = e.transform().localEulerAngles(), s = e.transform().localScale();
        t["position"] = Value::Array{double(p.x), double(p.y), double(p.z)};
        t["rotation"] = Value::Array{double(r.x), double(r.y), double(r.z)};
        t["scale"] = Value::Array{double(s.x), double(s.y), double(s.z)};
        Value comps = Value::MakeArray();
        for (auto& c : e.components()) {
            if (c->destroyed()) continue;
            ValueWriter w(&refs, false);
            c->Reflect(w);
            Value cd = Value::MakeObject();
            cd["type"] = std::string(c->TypeName());
            cd["enabled"] = c->enabled();
            Value fields = w.result();
            for (auto& m : fields.AsMembers()) cd.AsMembers().push_back(std::move(m));
            comps.Push(std::move(cd));
        }
        ed["components"] = std::move(comps);
        list.Push(std::move(ed));
    }
    return doc;
}

// Goes through the same steps as a loaded document, so the copy's components get their own Awake,
// and field overrides are applied to them again over the captured values.
Entity* Instantiate(Entity& original, Entity* parent) {
    auto doc = Document::FromValue(Capture(original), "copy of '" + original.name + "'");
    InstantiateOptions o;
    o.parent = parent;
    auto roots = Instantiate(*doc, o);
    return roots.empty() ? nullptr : roots.front();
}

}  // namespace sr
