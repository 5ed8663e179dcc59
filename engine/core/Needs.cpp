/*
 * Gathers the resource names a scene leads to by having components reflect into a collector, whose
 * sets drop empty names and duplicates. Live entity trees are walked directly, while documents are
 * read entry by entry. Both routes end in Follow, which loads each named template and reads it
 * into the same collector until no new template turns up. The sets are then copied out as sorted
 * lists.
 */
#include "engine/core/Needs.h"

#include <set>

#include "engine/core/Component.h"
#include "engine/core/Document.h"
#include "engine/core/Entity.h"
#include "engine/core/FieldIO.h"
#include "engine/core/Resources.h"

namespace sr {
namespace {

class NeedsCollector final : public MethodVisitor {
public:
    std::set<std::string> clips, templates, atlases, skeletons;
    void Plays(std::string_view clip) override {
        if (!clip.empty()) clips.emplace(clip);
    }
    void Places(std::string_view path) override {
        if (!path.empty()) templates.emplace(path);
    }
    void Shows(std::string_view atlas) override {
        if (!atlas.empty()) atlases.emplace(atlas);
    }
    void Animates(std::string_view skeleton) override {
        if (!skeleton.empty()) skeletons.emplace(skeleton);
    }
    // Structs and lists of them may name needs too.
    void List(std::string_view, ListField& l, int flags) override {
        for (size_t i = 0; i < l.Size(); ++i) l.Element(i, *this, flags);
    }
    void Struct(std::string_view, StructField& s, int) override { s.Visit(*this); }
};

void Walk(Entity& e, NeedsCollector& out) {
    for (auto& c : e.components())
        if (!c->destroyed()) c->Reflect(out);
    for (Transform* child : e.transform().children()) Walk(child->entity(), out);
}

// A template's components as its data sets them, without building it: each on a fresh
// component of its type.
void Read(const Document& doc, NeedsCollector& out) {
    const Value* list = doc.root.Find("entities");
    if (!list || !list->IsArray()) return;
    for (const Value& ed : list->AsArray()) {
        if (const Value* t = ed.Find("template"); t && t->IsString()) out.Places(t->AsString());
        const Value* comps = ed.Find("components");
        if (!comps || !comps->IsArray()) continue;
        for (const Value& cd : comps->AsArray()) {
            const Value* type = cd.Find("type");
            const ComponentRegistry::Info* info = type && type->IsString() ? ComponentRegistry::Find(type->AsString()) : nullptr;
            // An entry whose type is absent or not registered is skipped, and the rest of the list
            // still counts.
            if (!info) continue;
            std::unique_ptr<Component> c = info->create();
            std::string quiet;
            int errors = 0;
            ValueReader r(&cd, "", nullptr, &errors);
            r.CheckOnly(&quiet);
            // Order matters: the first pass fills the fresh component from the data, the second
            // collects names from it. Swapped, only the names a new component starts with would be
            // found. The error count and text are dropped.
            c->Reflect(r);
            c->Reflect(out);
        }
    }
}

}  // namespace

namespace {
SceneNeeds Follow(NeedsCollector& out) {
    std::set<std::string> tried, found;
    for (bool more = true; more;) {
        more = false;
        // Loops over a copy because Read adds to out.templates. If the scene places A and A places
        // B, pass one loads A, pass two loads B and pass three finds nothing new. `tried` also
        // ends cycles, such as a template that places itself.
        for (const std::string& path : std::set<std::string>(out.templates)) {
            if (!tried.insert(path).second) continue;
            more = true;
            std::string unread;  // not reported here
            if (auto doc = Resources::LoadTemplate(path, &unread)) {
                found.insert(path);
                Read(*doc, out);
            }
        }
    }
    return {{out.clips.begin(), out.clips.end()},
            {found.begin(), found.end()},
            {out.atlases.begin(), out.atlases.end()},
            {out.skeletons.begin(), out.skeletons.end()}};
}
}  // namespace

SceneNeeds NeedsOf(const std::vector<Entity*>& roots) {
    NeedsCollector out;
    for (Entity* r : roots)
        if (r) Walk(*r, out);
    return Follow(out);
}

SceneNeeds NeedsOf(const Document& scene) {
    NeedsCollector out;
    Read(scene, out);
    return Follow(out);
}

}  // namespace sr
