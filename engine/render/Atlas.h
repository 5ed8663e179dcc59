#pragma once
// Atlas: named sprite regions of one image, loaded from resources/Atlases/<atlas>.json
//   {"image":"<atlas>.png","width":W,"height":H,
//    "regions":{"<sprite>":{"x":..,"y":..,"w":..,"h":..,"pivot":[px,py]}}}
// Sprites are named "atlas/sprite". Atlases stay loaded while anything holds them or one of
// their sprites; an unload (Resources::UnloadUnused) frees the rest.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/jobs/JobQueue.h"
#include "engine/render/Sprite.h"

namespace sr {

class Atlas {
public:
    std::string name;
    std::shared_ptr<Texture> texture;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites;

    // Null (and one error in the log) when the atlas is missing or damaged.
    static std::shared_ptr<const Atlas> Load(std::string_view name);
    // The same, read and decoded on the job queue: `done` runs on the main thread with the
    // atlas (null when missing or damaged, logged once) unless `owner` is gone by then; a cached
    // one is handed over at the next delivery. Loads of one atlas share one read.
    using Ready = std::function<void(std::shared_ptr<const Atlas>)>;
    static void LoadAsync(std::string_view name, JobOwner owner, Ready done);
    // "atlas/sprite"; null and a warning naming it when it does not exist.
    static std::shared_ptr<const Sprite> FindSprite(std::string_view fullName);
    std::shared_ptr<const Sprite> Find(std::string_view sprite) const;
    // An atlas already loaded, without loading it.
    static std::shared_ptr<const Atlas> Loaded(std::string_view name);
    // Forget cached atlases (tests, asset root changes).
    static void ClearCache();
    // Sprites made at run time (a painted texture) get a name "runtime/<n>" that FindSprite
    // resolves while the sprite lives, so renderers copied by name keep showing it.
    static std::string RegisterRuntimeSprite(const std::shared_ptr<const Sprite>& sprite);
};

}  // namespace sr
