// The document reader: whatever a scene, template or settings file holds, reading it ends,
// nothing overflows or recurses without bound, building a scene from it and tearing that down
// again is safe, and what is kept can be written back and read again. Scenes may place the
// small kit of templates set up below (nested, a cycle, a ground to stand on).
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Document.h"
#include "engine/core/Entity.h"
#include "engine/core/Fields.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/core/Surface.h"

namespace sr {

// A designer's component with a field of every kind documents fill.
class FuzzPart : public Component {
public:
    enum class Mode : int32_t { Idle = 0, Forword = 1, Back = 2 };
    struct Stop {
        float at = 0;
        std::string name;
        void Reflect(Fields& f) {
            f("at", at);
            f("name", name);
        }
    };
    bool flag = false;
    int32_t count = 0;
    float speed = 1;
    double weight = 0;
    std::string label;
    Vec2 offset;
    Vec3 target;
    Color tint;
    Mode mode = Mode::Idle;
    Ref<Entity> other;
    Ref<FuzzPart> peer;
    std::vector<int32_t> ids;
    std::vector<std::string> names;
    std::vector<Ref<Entity>> seats;
    std::vector<Stop> stops;
    int32_t state = 0;

    void Reflect(Fields& f) override {
        f("flag", flag);
        f("count", count);
        f("speed", speed);
        f("weight", weight);
        f("label", label);
        f("offset", offset);
        f("target", target);
        f("tint", tint);
        f("mode", mode);
        f("other", other);
        f("peer", peer);
        f("ids", ids);
        f("names", names);
        f("seats", seats);
        f("stops", stops);
        f.state("state", state);
    }
};
SR_COMPONENT(FuzzPart);

// Ground for templates placed "onRoad": level between x 0 and 100.
class FuzzGround : public Component, public Surface {
public:
    float height = 0;
    void Reflect(Fields& f) override { f("height", height); }
    std::optional<float> SurfaceTop(float x) override {
        if (!(x >= 0 && x <= 100)) return std::nullopt;
        return height;
    }
};
SR_COMPONENT(FuzzGround);

}  // namespace sr

SR_ENUM_NAMES(sr::FuzzPart::Mode, {0, "Idle"}, {1, "Forword"}, {2, "Back"});

namespace {

namespace fs = std::filesystem;

void Check(bool ok) {
    if (!ok) std::abort();
}

// The store's folder for this run; removed at exit (never destroyed before that).
const fs::path& SettingsDir() {
    static const fs::path* dir = [] {
        auto* d = new fs::path(fs::temp_directory_path() / ("sr-fuzz-documents-" + std::to_string(::getpid())));
        fs::create_directories(*d);
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(SettingsDir(), ec);
        });
        return d;
    }();
    return *dir;
}

// The store reads the file as it was left; whatever it keeps, it writes and reads back alike.
void ReadAsSettings(std::string_view text, const sr::Value* root) {
    using sr::Settings;
    const fs::path file = SettingsDir() / "settings.json";
    std::error_code ec;
    fs::remove(file.string() + ".bad", ec);
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(text.data(), std::streamsize(text.size()));
    Settings::Open(SettingsDir().string());
    if (!root || !root->IsObject()) return;
    std::vector<std::string> keys;
    for (const auto& m : root->AsMembers()) {
        if (keys.size() >= 16) break;
        keys.push_back(m.key);
    }
    std::vector<std::string> before;
    for (const std::string& k : keys)
        before.push_back(Settings::GetString(k) + "|" + std::to_string(Settings::GetInt(k)) + "|" +
                         std::to_string(Settings::GetFloat(k)) + "|" + (Settings::HasKey(k) ? "1" : "0"));
    if (!Settings::Save()) return;
    Settings::Open(SettingsDir().string());
    for (size_t i = 0; i < keys.size(); ++i)
        Check(before[i] == Settings::GetString(keys[i]) + "|" + std::to_string(Settings::GetInt(keys[i])) + "|" +
                               std::to_string(Settings::GetFloat(keys[i])) + "|" +
                               (Settings::HasKey(keys[i]) ? "1" : "0"));
}

// Templates a fuzzed scene can place ("Kit/post", "Kit/pair", "Kit/self", "Kit/loop").
void WriteKit() {
    const fs::path dir = SettingsDir() / "assets" / "resources" / "Kit";
    fs::create_directories(dir);
    auto put = [&](const char* name, const char* json) { std::ofstream(dir / name) << json; };
    put("post.json", R"({"entities":[{"id":1,"name":"Post","components":[{"type":"FuzzPart","other":{"ref":2},"seats":[{"ref":2}]}]},
        {"id":2,"parent":1,"name":"Sign","components":[{"type":"FuzzPart","peer":{"ref":1}}]}]})");
    put("pair.json", R"({"entities":[{"id":1,"name":"Pair","components":[{"type":"FuzzPart","other":{"ref":"Left/Sign"}}]},
        {"parent":1,"template":"Kit/post","name":"Left"},
        {"parent":1,"template":"Kit/post","name":"Right","at":{"x":3,"onRoad":true},"set":{"FuzzPart.count":2}}]})");
    put("self.json", R"({"entities":[{"name":"Self"},{"template":"Kit/self"}]})");
    put("loop.json", R"({"entities":[{"template":"Kit/pair"},{"template":"Kit/loop","parent":"Pair/Left"}]})");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    sr::Log::SetEcho(false);
    WriteKit();
    sr::Resources::SetAssetRoot((SettingsDir() / "assets").string());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace sr;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto doc = Document::Parse(text, "fuzz.json");
    ReadAsSettings(text, doc ? &doc->root : nullptr);
    if (!doc) return 0;
    // Written out, the document reads back as itself.
    Value again;
    Check(ParseJson(ToJson(doc->root), again, nullptr));
    Check(again == doc->root);

    Scene& scene = Scene::Get();
    int errors = 0;
    InstantiateOptions options;
    options.errors = &errors;
    std::vector<Entity*> roots = Instantiate(*doc, options);
    // A live tree captures and copies as a document of its own.
    for (Entity* root : roots) {
        Check(root != nullptr);
        Value captured = Capture(*root);
        Check(ParseJson(ToJson(captured), again, nullptr));
        Instantiate(*root);
    }
    scene.Clear();
    return 0;
}
