#pragma once
// Scene and template documents: JSON trees of entities with their components and designer
// fields. References inside a document name another entity of it by local id
// ({"ref": 2}: the entity, or its first component of the field's type); assets are named by
// resource path strings.
//
//   { "entities": [
//     { "id": 1, "name": "bus-2", "tag": "Bus", "layer": "Default", "active": true,
//       "transform": { "position": [0, 0, 0], "rotation": [0, 0, 0], "scale": [1, 1, 1] },
//       "components": [ { "type": "Bus", "enabled": true, "_BusID": 2, "_Body": {"ref": 2} } ] },
//     { "id": 2, "parent": 1, "name": "Body", "components": [] } ] }
//
// Errors (unknown component type or field, wrong value type, dangling reference) are logged
// naming the file, the entity and the field; the rest of the document still loads.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Value.h"

namespace sr {

class Entity;
class Component;

class Document {
public:
    std::string source;  // file or resource path, for messages
    Value root;

    // Null when the text is not JSON: logged, or with `error` given the reason goes there.
    static std::shared_ptr<const Document> Parse(std::string_view text, std::string source, std::string* error = nullptr);
    static std::shared_ptr<const Document> FromFile(const std::string& path);  // null + error log
    static std::shared_ptr<const Document> FromValue(Value root, std::string source);
};

struct InstantiateOptions {
    Entity* parent = nullptr;
    bool worldPositionStays = false;
    bool activate = true;         // false: created inactive at the root (kept for later copies)
    int* errors = nullptr;        // counts the load errors, for tests
};

// Creates the document's entities; returns its root entities (those without a parent).
std::vector<Entity*> Instantiate(const Document& doc, const InstantiateOptions& options = {});
// The same in two steps, for a scene built over more than one frame: made, with their fields
// read and their templates placed, but inactive (no hook has run), then woken: Awake and
// OnEnable, parents first. What goes meanwhile is left out of the wake.
class Instantiation {
public:
    explicit Instantiation(const Document& doc, const InstantiateOptions& options = {});
    ~Instantiation();
    Instantiation(const Instantiation&) = delete;
    Instantiation& operator=(const Instantiation&) = delete;
    // The roots, woken when the options ask for it; once only (then empty).
    std::vector<Entity*> Wake();

private:
    struct Made;
    std::unique_ptr<Made> m_made;
};
// A deep copy of a live entity and its children, internal references re-pointed to the copy;
// references to anything outside keep pointing there.
Entity* Instantiate(Entity& original, Entity* parent = nullptr);
// The document form of a live entity tree (what Instantiate(original) copies).
Value Capture(Entity& root);

// Layers by name; the project's own names come from its settings (ProjectSettings.h).
int LayerFromName(std::string_view name);   // -1 if unknown
std::string_view LayerName(int layer);
void DefineLayer(int layer, std::string name);

// Field values to and from data: used by documents, templates, watches and the inspector.
class Component;
Value CaptureFields(Component& c);
// Applies an object of field values; errors are logged with `where` as their prefix.
int ApplyFields(Component& c, const Value& fields, const std::string& where);
// --set Component.field=value: applied to every component of that type a document creates.
void SetFieldOverrides(const std::vector<std::pair<std::string, std::string>>& sets);
// Whether such an override names a known type and designer field and its value suits it.
bool CheckFieldOverride(const std::string& key, const std::string& text, std::string& problem);
// One field's value as text (enums by name), for --watch and the inspector; false if none.
bool ReadField(Component& c, std::string_view field, std::string& text);

}  // namespace sr
