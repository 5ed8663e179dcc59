#pragma once
// Built-in resources by kind: each ResourceRoot is a folder of the resources, and a name is
// looked up in it ("bus-1" in PrefabRoot is "Prefabs/bus-1"). Nothing is kept here; the
// engine's caches hold what was loaded.
#include <functional>
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Component.h"
#include "engine/jobs/JobQueue.h"
#include "game/core/CoreTypes.h"

namespace sr {

class Document;
class AudioClip;
class Texture;

// One loaded resource, of the kind its file is; monostate when there is none.
using ResourceObject = std::variant<std::monostate, std::shared_ptr<const Document>, std::shared_ptr<AudioClip>,
                                    std::shared_ptr<Texture>, std::shared_ptr<const std::string>>;

class MgrResource : public Component {
public:
    // The folder of a root ("Prefabs/", "" for Root); null for a value outside the table.
    static const char* PrefixOf(ResourceRoot type);
    // The resource at the root's folder + name: a template (.json), a clip (.ogg, .wav), a
    // picture (.png, .jpg) or text (.txt, and the .json data under "Jsons/" and "Animations/").
    ResourceObject Load(const std::string& objectName, ResourceRoot type) const;
    // The same, asked as one kind: T is const Document, AudioClip, Texture or const std::string.
    template <class T>
    std::shared_ptr<T> Load(const std::string& objectName, ResourceRoot type) const;

    // A clip at the root's folder + name decoded on the job queue (AudioClip::LoadAsync):
    // `done` gets it, or null, on the main thread unless `owner` is gone by then.
    void LoadClipAsync(const std::string& objectName, ResourceRoot type, JobOwner owner,
                       std::function<void(std::shared_ptr<AudioClip>)> done) const;

    // Lets the engine drop every cached resource that nothing holds any more.
    static void UnloadUnusedAssets();
};

template <>
std::shared_ptr<const Document> MgrResource::Load<const Document>(const std::string&, ResourceRoot) const;
template <>
std::shared_ptr<AudioClip> MgrResource::Load<AudioClip>(const std::string&, ResourceRoot) const;
template <>
std::shared_ptr<Texture> MgrResource::Load<Texture>(const std::string&, ResourceRoot) const;
template <>
std::shared_ptr<const std::string> MgrResource::Load<const std::string>(const std::string&, ResourceRoot) const;

}  // namespace sr
