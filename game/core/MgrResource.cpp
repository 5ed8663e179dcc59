/*
 * Maps a root and a name to one path and loads what lies there through the engine's loaders. The
 * untyped Load checks which file extension exists and returns that kind in a variant, while the
 * typed ones skip the search and ask a single loader. All of them build the path with PathFor,
 * where an empty string means there is nothing to load.
 */
#include "game/core/MgrResource.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Document.h"
#include "engine/core/Resources.h"
#include "engine/render/Texture.h"

namespace sr {

SR_COMPONENT(MgrResource);

namespace {

// The full resource path, or "" (nothing to load) for a root outside the table.
std::string PathFor(const std::string& objectName, ResourceRoot type) {
    // The null check matters because joining a null prefix to a string is undefined. Root with an
    // empty name also yields "", while JsonRoot with an empty name yields "Jsons/".
    const char* prefix = MgrResource::PrefixOf(type);
    return prefix ? prefix + objectName : std::string();
}

// Null only when LoadText reports failure; text that was read but is empty still comes back as a
// valid pointer.
std::shared_ptr<const std::string> TextAt(const std::string& path) {
    std::string text;
    if (!Resources::LoadText(path, text)) return nullptr;
    return std::make_shared<const std::string>(std::move(text));
}

}  // namespace

const char* MgrResource::PrefixOf(ResourceRoot type) {
    switch (type) {
        case ResourceRoot::Root: return "";
        case ResourceRoot::JsonRoot: return "Jsons/";
        case ResourceRoot::PrefabRoot: return "Prefabs/";
        case ResourceRoot::AnimationRoot: return "Animations/";
        case ResourceRoot::TextureRoot: return "Textures/";
        case ResourceRoot::AudioRoot: return "Audios/";
    }
    return nullptr;
}

// The first kind found decides, in the order JSON, sound, picture, text: with both "bus-1.json"
// and "bus-1.png" under "Prefabs/" the document is returned. If that file then fails to load, the
// result is monostate and later kinds are not tried.
ResourceObject MgrResource::Load(const std::string& objectName, ResourceRoot type) const {
    const std::string path = PathFor(objectName, type);
    if (path.empty() || !Resources::IsSafePath(path)) return {};
    // JSON under these folders is data, not a scene document.
    const bool jsonIsText = type == ResourceRoot::JsonRoot || type == ResourceRoot::AnimationRoot;
    if (Resources::Exists(path, {".json"})) {
        if (jsonIsText) {
            // A null pointer is never stored in the variant, so callers need only test for
            // monostate.
            if (auto text = TextAt(path)) return text;
            return {};
        }
        if (auto doc = Resources::LoadTemplate(path)) return doc;
        return {};
    }
    if (Resources::Exists(path, {".ogg", ".wav"})) {
        if (auto clip = AudioClip::Load(path)) return clip;
        return {};
    }
    if (Resources::Exists(path, {".png", ".jpg", ".jpeg"})) {
        if (auto tex = Texture::LoadResource(path)) return tex;
        return {};
    }
    if (Resources::Exists(path, {".txt"})) {
        if (auto text = TextAt(path)) return text;
    }
    return {};
}

template <>
std::shared_ptr<const Document> MgrResource::Load<const Document>(const std::string& objectName,
                                                                  ResourceRoot type) const {
    const std::string path = PathFor(objectName, type);
    return path.empty() ? nullptr : Resources::LoadTemplate(path);
}

template <>
std::shared_ptr<AudioClip> MgrResource::Load<AudioClip>(const std::string& objectName, ResourceRoot type) const {
    const std::string path = PathFor(objectName, type);
    return path.empty() ? nullptr : AudioClip::Load(path);
}

void MgrResource::LoadClipAsync(const std::string& objectName, ResourceRoot type, JobOwner owner,
                                std::function<void(std::shared_ptr<AudioClip>)> done) const {
    const std::string path = PathFor(objectName, type);
    if (path.empty() || !Resources::IsSafePath(path)) {
        // A refused path answers through the queue too, with null and under the same owner,
        // instead of calling done from inside this call.
        if (done) JobQueue::Submit(std::move(owner), {}, [done] { done(nullptr); });
        return;
    }
    AudioClip::LoadAsync(path, std::move(owner), std::move(done));
}

template <>
std::shared_ptr<Texture> MgrResource::Load<Texture>(const std::string& objectName, ResourceRoot type) const {
    const std::string path = PathFor(objectName, type);
    return path.empty() ? nullptr : Texture::LoadResource(path);
}

template <>
std::shared_ptr<const std::string> MgrResource::Load<const std::string>(const std::string& objectName,
                                                                        ResourceRoot type) const {
    // The requested type decides here, not the root, so this reads text under "Prefabs/" as
    // readily as under "Jsons/".
    const std::string path = PathFor(objectName, type);
    return path.empty() ? nullptr : TextAt(path);
}

void MgrResource::UnloadUnusedAssets() {
    Resources::UnloadUnused();
}

}  // namespace sr
