#pragma once
// What a scene needs loaded before it plays: the clips, templates, skeletons and atlases its components
// name (Fields::plays / places / shows: clip fields, sounds played from code, templates placed
// at run time, sprites shown), followed into those templates and the templates they place. A level decodes the
// clips and keeps the templates while it fades in, so no frame of play waits for one.
//
//   SceneNeeds needs = NeedsOf(Scene::Get().roots());
//   for (const std::string& clip : needs.clips) ...   // "Audios/engine_rev"
#include <string>
#include <vector>

namespace sr {

class Entity;

struct SceneNeeds {
    std::vector<std::string> clips;      // resource paths, each once, sorted
    std::vector<std::string> templates;  // resource paths that exist, each once, sorted
    std::vector<std::string> atlases;    // atlas names, each once, sorted
    std::vector<std::string> skeletons;  // resource paths, each once, sorted (their atlases are
                                         // the skeletons' to say: SkeletonData::atlases)
};

// The needs of these trees (inactive parts too) and of every template they lead to. A template
// that cannot be read is left out: what places it reports it when it tries.
SceneNeeds NeedsOf(const std::vector<Entity*>& roots);
// The same for a scene not built yet, from its document.
class Document;
SceneNeeds NeedsOf(const Document& scene);

}  // namespace sr
