#include "engine/render/Atlas.h"

#include <set>

#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Resources.h"

namespace sr {

namespace {
// An atlas is in use while anything holds it, its picture or one of its sprites.
bool AtlasInUse(const std::shared_ptr<const Atlas>& a) {
    if (a.use_count() > 1) return true;
    for (const auto& [name, sprite] : a->sprites)
        if (sprite.use_count() > 1) return true;
    return a->texture && a->texture.use_count() > long(1 + a->sprites.size());
}

ResourceCache<const Atlas>& Cache() {
    static ResourceCache<const Atlas> cache("atlases", AtlasInUse);
    return cache;
}
}  // namespace

std::shared_ptr<const Atlas> Atlas::Load(std::string_view atlasName) {
    auto& cache = Cache();
    if (auto hit = cache.Find(atlasName)) return *hit;  // failures cached as null too
    std::string resource = "Atlases/" + std::string(atlasName);
    std::shared_ptr<const Atlas> result;
    std::string file = Resources::IsSafePath(resource) ? Resources::Locate(resource, {".json"}) : "";
    Value doc;
    std::string error;
    if (file.empty()) {
        Log::Error("Atlas: no atlas '" + std::string(atlasName) + "'");
    } else if (!ReadJsonFile(file, doc, &error) || !doc.IsObject()) {
        Log::Error("Atlas '" + std::string(atlasName) + "': " + (error.empty() ? "not a JSON object" : error));
    } else {
        auto atlas = std::make_shared<Atlas>();
        atlas->name = std::string(atlasName);
        const Value* image = doc.Find("image");
        std::string imageName = image && image->IsString() ? image->AsString() : std::string(atlasName) + ".png";
        std::string dir = file.substr(0, file.find_last_of('/') + 1);
        if (imageName.find('/') != std::string::npos || imageName.find("..") != std::string::npos) {
            Log::Error("Atlas '" + atlas->name + "': image name '" + imageName + "' must be a plain file name");
        } else {
            atlas->texture = Texture::LoadFile(dir + imageName);
        }
        if (atlas->texture) {
            atlas->texture->name = "Atlases/" + atlas->name;
            const Value* regions = doc.Find("regions");
            if (regions && regions->IsObject()) {
                for (const auto& m : regions->AsMembers()) {
                    auto s = std::make_shared<Sprite>();
                    s->name = atlas->name + "/" + m.key;
                    s->texture = atlas->texture;
                    auto num = [&](const char* k) {
                        const Value* v = m.value.Find(k);
                        return v && v->IsNumber() ? int(v->AsInt()) : 0;
                    };
                    s->x = num("x");
                    s->y = num("y");
                    s->w = num("w");
                    s->h = num("h");
                    if (const Value* p = m.value.Find("pivot"); p && p->IsArray() && p->Size() == 2)
                        s->pivot = {float((*p)[0].AsDouble()), float((*p)[1].AsDouble())};
                    if (s->w <= 0 || s->h <= 0 || s->x < 0 || s->y < 0 || s->x + s->w > atlas->texture->width() ||
                        s->y + s->h > atlas->texture->height()) {
                        Log::Error("Atlas '" + atlas->name + "': region '" + m.key + "' lies outside the image");
                        continue;
                    }
                    atlas->sprites[m.key] = s;
                }
            } else {
                Log::Error("Atlas '" + atlas->name + "': no \"regions\" object");
            }
            result = atlas;
        }
    }
    const size_t bytes = result ? size_t(result->texture->width()) * size_t(result->texture->height()) * 4 : 0;
    return cache.Put(std::string(atlasName), result, bytes);
}

std::shared_ptr<const Atlas> Atlas::Loaded(std::string_view atlasName) {
    auto hit = Cache().Find(atlasName);
    return hit ? *hit : nullptr;
}

std::shared_ptr<const Sprite> Atlas::Find(std::string_view sprite) const {
    auto it = sprites.find(sprite);
    return it == sprites.end() ? nullptr : it->second;
}

namespace {
std::map<std::string, std::weak_ptr<const Sprite>, std::less<>>& RuntimeSprites() {
    static std::map<std::string, std::weak_ptr<const Sprite>, std::less<>> sprites;
    return sprites;
}
}  // namespace

std::string Atlas::RegisterRuntimeSprite(const std::shared_ptr<const Sprite>& sprite) {
    static uint64_t counter = 0;
    auto& sprites = RuntimeSprites();
    std::erase_if(sprites, [](const auto& kv) { return kv.second.expired(); });
    for (const auto& [name, weak] : sprites)
        if (weak.lock() == sprite) return name;
    std::string name = "runtime/" + std::to_string(++counter);
    sprites[name] = sprite;
    return name;
}

std::shared_ptr<const Sprite> Atlas::FindSprite(std::string_view fullName) {
    size_t slash = fullName.find('/');
    std::shared_ptr<const Sprite> s;
    if (fullName.starts_with("runtime/")) {
        auto& sprites = RuntimeSprites();
        if (auto it = sprites.find(fullName); it != sprites.end()) s = it->second.lock();
    } else if (slash != std::string_view::npos) {
        if (auto atlas = Load(fullName.substr(0, slash))) s = atlas->Find(fullName.substr(slash + 1));
    }
    if (!s) {
        static std::set<std::string, std::less<>> warned;
        if (warned.insert(std::string(fullName)).second)
            Log::Warning("Sprite '" + std::string(fullName) + "' not found (expected \"atlas/sprite\")");
    }
    return s;
}

void Atlas::ClearCache() { Cache().Clear(); }

}  // namespace sr
