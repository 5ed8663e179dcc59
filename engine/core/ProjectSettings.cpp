/*
 * Holds two process-wide tables, layer names and one collision mask per layer, and fills them from
 * a JSON document. Load reads the file and hands it to Apply, which first restores the built-ins,
 * so nothing from an earlier document survives. Entries are then checked one at a time, and a bad
 * one is logged and skipped. Each way through Load, Apply or Reset raises changed() after the
 * tables are set, so listeners read the new values.
 */
#include "engine/core/ProjectSettings.h"

#include <array>
#include <filesystem>
#include <string_view>
#include <vector>

#include "engine/core/Document.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Value.h"

namespace sr {

namespace {

// One layer per bit of a uint32_t mask. CollisionMask also relies on this being a power of two.
constexpr int kLayers = 32;

std::vector<std::string> BuiltInLayers() {
    std::vector<std::string> n(kLayers);
    n[0] = "Default";
    n[1] = "TransparentFX";
    n[2] = "Ignore Raycast";
    n[4] = "Water";
    n[5] = "UI";
    return n;
}

std::vector<std::string>& Layers() {
    static std::vector<std::string> names = BuiltInLayers();
    return names;
}

std::array<uint32_t, kLayers>& Masks() {
    static std::array<uint32_t, kLayers> masks = [] {
        std::array<uint32_t, kLayers> m;
        m.fill(~0u);
        return m;
    }();
    return masks;
}

void ResetTables() {
    Layers() = BuiltInLayers();
    Masks().fill(~0u);
}

}  // namespace

// ---------------- layers (declared in Document.h) ----------------

int LayerFromName(std::string_view name) {
    auto& l = Layers();
    // Unnamed layers hold an empty string, so they are passed over. Otherwise looking up "" would
    // return 3, the first layer without a built-in name.
    for (size_t i = 0; i < l.size(); ++i)
        if (!l[i].empty() && l[i] == name) return int(i);
    return -1;
}

std::string_view LayerName(int layer) {
    if (layer < 0 || layer >= kLayers) return {};
    return Layers()[size_t(layer)];
}

void DefineLayer(int layer, std::string name) {
    if (layer >= 0 && layer < kLayers) Layers()[size_t(layer)] = std::move(name);
}

// ---------------- the document ----------------

void ProjectSettings::Reset() {
    ResetTables();
    changed().Invoke();
}

Event<>& ProjectSettings::changed() {
    static Event<> e;
    return e;
}

// Wraps the number instead of rejecting it, so the index stays in the table: 33 reads layer 1 and
// -1 reads layer 31.
uint32_t ProjectSettings::CollisionMask(int layer) { return Masks()[size_t(layer & (kLayers - 1))]; }

bool ProjectSettings::Apply(const Value& root, const std::string& source) {
    ResetTables();
    bool ok = true;
    auto error = [&](const std::string& what) {
        Log::Error(source + ": " + what);
        ok = false;
    };
    if (!root.IsObject()) {
        error("project settings are a JSON object");
        changed().Invoke();
        return false;
    }
    if (const Value* layers = root.Find("layers")) {
        if (!layers->IsObject()) error("\"layers\" maps layer numbers to names");
        else
            for (const auto& [key, name] : layers->AsMembers()) {
                int n = -1;
                // At most two digits reach stoi, so it cannot throw. "100" leaves n at -1, "40"
                // parses but fails the range check below.
                if (!key.empty() && key.size() <= 2 && key.find_first_not_of("0123456789") == std::string::npos)
                    n = std::stoi(key);
                if (n < 0 || n >= kLayers) error("layer \"" + key + "\" is not a number from 0 to 31");
                else if (!name.IsString() || name.AsString().empty()) error("layer " + key + " needs a name");
                else if (int other = LayerFromName(name.AsString()); other >= 0 && other != n)
                    error("layer name \"" + name.AsString() + "\" is already layer " + std::to_string(other));
                else DefineLayer(n, name.AsString());
            }
    }
    // Pairs refer to layers by name, so this has to follow the naming above.
    if (const Value* pairs = root.Find("ignoreLayerCollisions")) {
        if (!pairs->IsArray()) error("\"ignoreLayerCollisions\" is a list of [layer, layer] pairs");
        else
            for (const Value& p : pairs->AsArray()) {
                if (!p.IsArray() || p.Size() != 2 || !p[0].IsString() || !p[1].IsString()) {
                    error("an ignored pair is [layer, layer]");
                    continue;
                }
                int a = LayerFromName(p[0].AsString()), b = LayerFromName(p[1].AsString());
                if (a < 0 || b < 0) {
                    error("ignored pair names an unknown layer \"" + (a < 0 ? p[0] : p[1]).AsString() + "\"");
                    continue;
                }
                // Cleared on both sides to keep the matrix symmetric. For layers 8 and 0, mask 8
                // becomes 0xFFFFFFFE and mask 0 becomes 0xFFFFFEFF.
                Masks()[size_t(a)] &= ~(1u << b);
                Masks()[size_t(b)] &= ~(1u << a);
            }
    }
    changed().Invoke();
    return ok;
}

bool ProjectSettings::Load(const std::string& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) {
        Reset();
        return true;
    }
    Value root;
    std::string err;
    if (!ReadJsonFile(file, root, &err)) {
        Reset();
        Log::Error("Project settings: " + err);
        return false;
    }
    return Apply(root, file);
}

}  // namespace sr
