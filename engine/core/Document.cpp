#include "engine/core/Document.h"

#include <map>
#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace sr {

// ---------------- documents ----------------

std::shared_ptr<const Document> Document::Parse(std::string_view text, std::string source, std::string* error) {
    auto d = std::make_shared<Document>();
    d->source = std::move(source);
    std::string err;
    if (!ParseJson(text, d->root, &err)) {
        Log::Error(d->source + ": " + err);
        if (error) *error = err;
        return nullptr;
    }
    return d;
}

std::shared_ptr<const Document> Document::FromFile(const std::string& path) {
    std::string text;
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
    Overrides().clear();
    for (const auto& [key, text] : sets) {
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
    Connection listener = Log::OnMessage().Connect([&](LogLevel, const std::string& line, const std::string&) {
        if (detail.empty()) detail = line;
    });
    int errors = ApplyFields(*probe, fields, type + "." + field);
    listener.Disconnect();
    Log::SetEcho(echo);
    if (errors) {
        problem = detail.empty() ? "the value does not suit the field" : detail;
        return false;
    }
    return true;
}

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

namespace {
constexpr int kMaxEntityDepth = 64;

int Depth(const Transform& t) {
    int d = 0;
    for (const Transform* p = t.parent(); p && d <= kMaxEntityDepth; p = p->parent()) ++d;
    return d;
}

struct Built {
    Entity* entity = nullptr;
    const Value* data = nullptr;
    std::string label;
};

class LocalResolver final : public RefResolver {
public:
    std::unordered_map<int64_t, Entity*> byId;
    ExternalResolver external;
    Object* Resolve(const Value& v, RefField& r, std::string& problem) override {
        const Value* id = v.Find("ref");
        if (!id) return external.Resolve(v, r, problem);
        if (!id->IsInt()) {
            problem = "has a reference id that is not an integer";
            return nullptr;
        }
        auto it = byId.find(id->AsInt());
        if (it == byId.end()) {
            problem = "refers to a missing entity id " + std::to_string(id->AsInt());
            return nullptr;
        }
        Entity* e = it->second;
        if (r.entity) return e;
        if (const Value* ci = v.Find("component"); ci && ci->IsInt()) {
            int64_t i = ci->AsInt();
            if (i >= 0 && size_t(i) < e->components().size() && r.accepts(e->components()[size_t(i)].get()))
                return e->components()[size_t(i)].get();
        }
        for (auto& c : e->components())
            if (r.accepts(c.get())) return c.get();
        problem = "refers to entity '" + e->name + "', which has no component of that type";
        return nullptr;
    }
};

Vec3 ReadVec3(const Value* v, Vec3 fallback) {
    if (!v || !v->IsArray() || v->Size() < 2) return fallback;
    return {float((*v)[0].AsDouble()), float((*v)[1].AsDouble()), v->Size() > 2 ? float((*v)[2].AsDouble()) : fallback.z};
}
}  // namespace

std::vector<Entity*> Instantiate(const Document& doc, const InstantiateOptions& options) {
    std::vector<Entity*> roots;
    int localErrors = 0;
    int& errors = options.errors ? *options.errors : localErrors;
    const Value* list = doc.root.Find("entities");
    if (!list || !list->IsArray()) {
        Log::Error(doc.source + ": a document needs an \"entities\" array");
        ++errors;
        return roots;
    }
    Scene& scene = Scene::Get();
    LocalResolver resolver;
    std::vector<Built> built;
    built.reserve(list->Size());
    std::vector<bool> wantActive;

    // 1. Entities, created inactive so that nothing wakes before the whole tree exists.
    for (size_t i = 0; i < list->Size(); ++i) {
        const Value& ed = (*list)[i];
        Built b;
        b.data = &ed;
        std::string name = ed.Find("name") ? ed.Find("name")->AsString() : "Entity";
        b.label = doc.source + ": entity '" + name + "'";
        Entity* e = scene.CreateEntity(name, nullptr);
        wantActive.push_back(!ed.Find("active") || ed.Find("active")->AsBool());
        e->SetActive(false);
        if (const Value* t = ed.Find("tag"); t && t->IsString()) e->tag = t->AsString();
        if (const Value* l = ed.Find("layer")) {
            if (l->IsInt()) {
                if (l->AsInt() < 0 || l->AsInt() > 31) {
                    Log::Error(b.label + ": layer " + std::to_string(l->AsInt()) + " is not between 0 and 31");
                    ++errors;
                } else {
                    e->layer = int(l->AsInt());
                }
            } else if (l->IsString()) {
                int layer = LayerFromName(l->AsString());
                if (layer < 0) {
                    Log::Error(b.label + ": unknown layer '" + l->AsString() + "'");
                    ++errors;
                } else {
                    e->layer = layer;
                }
            }
        }
        if (const Value* id = ed.Find("id"); id && id->IsInt()) resolver.byId[id->AsInt()] = e;
        if (const Value* t = ed.Find("transform")) {
            e->transform().localPosition(ReadVec3(t->Find("position"), {}));
            e->transform().localEulerAngles(ReadVec3(t->Find("rotation"), {}));
            e->transform().localScale(ReadVec3(t->Find("scale"), {1, 1, 1}));
        }
        b.entity = e;
        built.push_back(std::move(b));
    }
    // 2. The tree.
    std::vector<size_t> rootIndex;
    for (size_t i = 0; i < built.size(); ++i) {
        Built& b = built[i];
        const Value* p = b.data->Find("parent");
        if (p && !p->IsNull()) {
            auto it = resolver.byId.find(p->AsInt());
            if (it == resolver.byId.end()) {
                Log::Error(b.label + ": parent id " + std::to_string(p->AsInt()) + " does not exist");
                ++errors;
            } else if (Depth(it->second->transform()) + 1 >= kMaxEntityDepth) {
                // Tear-down and every walk of the tree follow the chain; keep it bounded.
                Log::Error(b.label + ": nested deeper than " + std::to_string(kMaxEntityDepth) + " entities; kept as a root");
                ++errors;
            } else {
                b.entity->transform().SetParent(&it->second->transform(), false);
                b.entity->SetActive(wantActive[i]);
                continue;
            }
        }
        roots.push_back(b.entity);
        rootIndex.push_back(i);
    }
    // 3. Components, then their fields: references may point at any component of the document.
    std::vector<std::pair<Component*, const Value*>> comps;
    for (Built& b : built) {
        const Value* cl = b.data->Find("components");
        if (!cl) continue;
        for (const Value& cd : cl->AsArray()) {
            const Value* type = cd.Find("type");
            if (!type || !type->IsString()) {
                Log::Error(b.label + ": a component without a \"type\"");
                ++errors;
                continue;
            }
            const ComponentRegistry::Info* info = ComponentRegistry::Find(type->AsString());
            if (!info) {
                Log::Error(b.label + ": unknown component type '" + type->AsString() + "'");
                ++errors;
                continue;
            }
            auto c = info->create();
            if (const Value* en = cd.Find("enabled"); en && en->IsBool()) c->enabled(en->AsBool());
            Component* raw = b.entity->AddComponentInstance(std::move(c), info->hooks);
            comps.emplace_back(raw, &cd);
        }
    }
    for (auto& [c, cd] : comps) {
        std::string where = doc.source + ": entity '" + c->entity().name + "' component '" + std::string(c->TypeName()) + "'";
        ValueReader r(cd, where, &resolver, &errors);
        c->Reflect(r);
        r.ReportUnknown({"type", "enabled"});
        ApplyOverrides(*c);
    }
    // 4. Wake the tree: Awake and OnEnable, parents first.
    for (Entity* r : roots) {
        if (options.parent) r->transform().SetParent(&options.parent->transform(), options.worldPositionStays);
    }
    if (options.activate) {
        for (size_t i : rootIndex) built[i].entity->SetActive(wantActive[i]);
    }
    return roots;
}

// ---------------- copies of live entities ----------------

namespace {
class LocalDescriber final : public RefDescriber {
public:
    std::unordered_map<uint64_t, int64_t> ids;  // entity ObjectId -> local id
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

void Collect(Entity& e, std::vector<Entity*>& out) {
    out.push_back(&e);
    for (Transform* c : e.transform().children()) Collect(c->entity(), out);
}
}  // namespace

Value Capture(Entity& root) {
    std::vector<Entity*> all;
    Collect(root, all);
    LocalDescriber refs;
    for (size_t i = 0; i < all.size(); ++i) refs.ids[LocalDescriber::Key(all[i]->Id())] = int64_t(i + 1);
    Value doc = Value::MakeObject();
    Value& list = doc["entities"];
    list = Value::MakeArray();
    for (size_t i = 0; i < all.size(); ++i) {
        Entity& e = *all[i];
        Value ed = Value::MakeObject();
        ed["id"] = int64_t(i + 1);
        if (&e != &root) ed["parent"] = refs.ids[LocalDescriber::Key(e.parent()->Id())];
        ed["name"] = e.name;
        ed["tag"] = e.tag;
        ed["layer"] = int64_t(e.layer);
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

Entity* Instantiate(Entity& original, Entity* parent) {
    auto doc = Document::FromValue(Capture(original), "copy of '" + original.name + "'");
    InstantiateOptions o;
    o.parent = parent;
    auto roots = Instantiate(*doc, o);
    return roots.empty() ? nullptr : roots.front();
}

}  // namespace sr
