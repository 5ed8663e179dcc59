/*
 * Loads sprite atlases from JSON and an image, caches them by name and resolves full sprite names.
 * Load and LoadAsync share Read, which leaves the log and the cache alone; their main-thread code
 * logs its errors and stores the result, failures included. LoadAsync also keeps a table of reads
 * under way, so that later requests join the first. Sprites made at run time live in a separate
 * table of weak references, which FindSprite consults for names starting with "runtime/".
 */
#include "engine/render/Atlas.h"

#include <map>
#include <set>
#include <vector>

#include "engine/app/EngineOptions.h"
#include "engine/core/Json.h"
#include "engine/core/Log.h"
#include "engine/core/ResourceCache.h"
#include "engine/core/Resources.h"

namespace sr {

namespace {
// An atlas is in use while anything holds it, its picture or one of its sprites.
bool AtlasInUse(const std::shared_ptr<const Atlas>& a) {
    // One reference is the cache's own, so a second one means an outside holder. The argument is
    // taken by reference, as a copy would raise the count.
    if (a.use_count() > 1) return true;
    for (const auto& [name, sprite] : a->sprites)
        if (sprite.use_count() > 1) return true;
    // The atlas holds its texture once and each sprite once more. With 3 sprites the count is 4
    // when nobody else has it, and 5 means the picture is in use on its own.
    return a->texture && a->texture.use_count() > long(1 + a->sprites.size());
}

ResourceCache<const Atlas>& Cache() {
    static ResourceCache<const Atlas> cache("atlases", AtlasInUse);
    return cache;
}

// Reads an atlas found at `file` ("" when there is none), saying what is wrong in `errors`
// rather than the log, so it may run on a worker.
std::shared_ptr<const Atlas> Read(std::string_view atlasName, const std::string& file, std::vector<std::string>& errors) {
    // Stays null until a texture is there, so an atlas that is returned has one, and Bytes relies
    // on that. Bad or absent regions don't fail the atlas; they are reported and the rest is kept.
    std::shared_ptr<const Atlas> result;
    Value doc;
    std::string error;
    if (file.empty()) {
        errors.push_back("Atlas: no atlas '" + std::string(atlasName) + "'");
    } else if (!ReadJsonFile(file, doc, &error) || !doc.IsObject()) {
        // The error text is empty when the file parsed but its top level is not an object.
        errors.push_back("Atlas '" + std::string(atlasName) + "': " + (error.empty() ? "not a JSON object" : error));
    } else {
        auto atlas = std::make_shared<Atlas>();
        atlas->name = std::string(atlasName);
        const Value* image = doc.Find("image");
        std::string imageName = image && image->IsString() ? image->AsString() : std::string(atlasName) + ".png";
        // Keeps the trailing slash. Without a slash, npos + 1 wraps to 0 and the directory is
        // empty, so the image name is used alone.
        std::string dir = file.substr(0, file.find_last_of('/') + 1);
        // The image must lie beside the JSON file, so names that could lead to another directory
        // are refused before a path is built.
        if (imageName.find('/') != std::string::npos || imageName.find("..") != std::string::npos) {
            errors.push_back("Atlas '" + atlas->name + "': image name '" + imageName + "' must be a plain file name");
        } else {
            const std::string path = dir + imageName;
            std::string error;
            // A run that shows nothing reads an atlas's pixels only if something asks for them.
            atlas->texture = RunOptions().headless ? Texture::ReadLater(path, error) : Texture::Read(path, error);
            if (!atlas->texture) errors.push_back("Texture: " + error);
        }
        if (atlas->texture) {
            atlas->texture->name = "Atlases/" + atlas->name;
            const Value* regions = doc.Find("regions");
            if (regions && regions->IsObject()) {
                for (const auto& m : regions->AsMembers()) {
                    auto s = std::make_shared<Sprite>();
                    s->name = atlas->name + "/" + m.key;
                    s->texture = atlas->texture;
                    // A missing or non-numeric value reads as 0. For x and y that is a valid
                    // origin, while a width or height of 0 is turned down by the check below.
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
                    // The right and bottom edges may touch the image's border: in an image 256
                    // wide, x 200 with w 56 passes and w 57 does not. A region that fails is left
                    // out and the loop goes on.
                    if (s->w <= 0 || s->h <= 0 || s->x < 0 || s->y < 0 || s->x + s->w > atlas->texture->width() ||
                        s->y + s->h > atlas->texture->height()) {
                        errors.push_back("Atlas '" + atlas->name + "': region '" + m.key + "' lies outside the image");
                        continue;
                    }
                    atlas->sprites[m.key] = s;
                }
            } else {
                errors.push_back("Atlas '" + atlas->name + "': no \"regions\" object");
            }
            result = atlas;
        }
    }
    return result;
}

// Size given to the cache, at four bytes a pixel. A failed load counts as 0.
size_t Bytes(const std::shared_ptr<const Atlas>& a) {
    return a ? size_t(a->texture->width()) * size_t(a->texture->height()) * 4 : 0;
}

// Returns "" for a refused path, which Read then reports as a missing atlas.
std::string FileOf(std::string_view atlasName) {
    const std::string resource = "Atlases/" + std::string(atlasName);
    return Resources::IsSafePath(resource) ? Resources::Locate(resource, {".json"}) : "";
}

// Reads under way, by atlas name, with whoever waits for each.
struct PendingRead {
    // The work fills in the atlas and errors, and the completion reads them afterwards. The
    // waiting list is touched only by LoadAsync and the completion, not by the work.
    std::shared_ptr<const Atlas> atlas;
    std::vector<std::string> errors;
    std::vector<std::pair<JobOwner, Atlas::Ready>> waiting;
};
std::map<std::string, std::shared_ptr<PendingRead>, std::less<>>& Pending() {
    static std::map<std::string, std::shared_ptr<PendingRead>, std::less<>> pending;
    return pending;
}


}  // namespace

// Reads on the calling thread and doesn't wait for a LoadAsync of the same name. A cached failure
// returns null without a new read or log entry until the cache drops it.
std::shared_ptr<const Atlas> Atlas::Load(std::string_view atlasName) {
    auto& cache = Cache();
    if (auto hit = cache.Find(atlasName)) return *hit;  // failures cached as null too
    std::vector<std::string> errors;
    auto result = Read(atlasName, FileOf(atlasName), errors);
    for (const std::string& e : errors) Log::Error(e);
    return cache.Put(std::string(atlasName), result, Bytes(result));
}

void Atlas::LoadAsync(std::string_view atlasName, JobOwner owner, Ready done) {
    auto& pending = Pending();
    // Joining a read under way only adds a callback; the completion already submitted will serve
    // it.
    if (auto it = pending.find(atlasName); it != pending.end()) {
        it->second->waiting.emplace_back(std::move(owner), std::move(done));
        return;
    }
    auto job = std::make_shared<PendingRead>();
    job->waiting.emplace_back(std::move(owner), std::move(done));
    pending.emplace(std::string(atlasName), job);
    // A cached failure counts as cached too. The work then stays empty and only the completion
    // runs, so the callback is never called from inside LoadAsync.
    const bool cached = Cache().Find(atlasName).has_value();
    JobQueue::Work work;
    // Found now, on the main thread, like every lookup of the resources; read and decoded there.
    if (!cached)
        work = [job, file = FileOf(atlasName), name = std::string(atlasName)](const JobContext&) {
            job->atlas = Read(name, file, job->errors);
        };
    JobQueue::Submit(job, std::move(work), [job, key = std::string(atlasName)] {
        // Taken out before the callbacks run: one that asks for the same atlas again then starts a
        // new entry instead of growing the list being walked below.
        Pending().erase(key);
        std::shared_ptr<const Atlas> atlas;
        // A plain Load may have read it meanwhile: the cache keeps the first.
        if (auto hit = Cache().Find(key)) {
            atlas = *hit;
        } else {
            for (const std::string& e : job->errors) Log::Error(e);
            atlas = Cache().Put(key, job->atlas, Bytes(job->atlas));
        }
        for (auto& [who, callback] : job->waiting)
            if (callback && !who.gone()) callback(atlas);
    });
}

// Null means either not cached or cached as a failure.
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

// The same sprite gets the same name while it lives. Dead entries are swept first, and as the
// counter only rises, a name is never passed on to another sprite.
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
    // The first slash splits the name, so "ui/icons/star" means sprite "icons/star" in atlas "ui".
    // The "runtime/" prefix is tested first, which keeps an atlas called "runtime" out of reach
    // here.
    size_t slash = fullName.find('/');
    std::shared_ptr<const Sprite> s;
    if (fullName.starts_with("runtime/")) {
        auto& sprites = RuntimeSprites();
        if (auto it = sprites.find(fullName); it != sprites.end()) s = it->second.lock();
    } else if (slash != std::string_view::npos) {
        if (auto atlas = Load(fullName.substr(0, slash))) s = atlas->Find(fullName.substr(slash + 1));
    }
    if (!s) {
        // Each missing name is warned about once per run, however often it is asked for.
        static std::set<std::string, std::less<>> warned;
        if (warned.insert(std::string(fullName)).second)
            Log::Warning("Sprite '" + std::string(fullName) + "' not found (expected \"atlas/sprite\")");
    }
    return s;
}

// Atlases and sprites held elsewhere live on through their shared pointers. Runtime names and the
// list of names already warned about are untouched.
void Atlas::ClearCache() { Cache().Clear(); }

}  // namespace sr
