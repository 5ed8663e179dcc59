#pragma once
// Every scene change goes through Load: one change at a time, the old scene torn down in a
// fixed order, the switch covered by the white fade, optionally through the "Loading" scene,
// and in bundle builds the scene streamed from its archive in the streaming-assets folder.
// A change whose scene cannot be had (missing, damaged, its bundle unreadable) is logged and
// lands where a child can go on: back to the scene it left, or else the title.
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/core/CoreTypes.h"

namespace sr {

class Document;
class WebRequest;
class AssetBundle;
class SceneLoad;
struct SceneNeeds;

class MgrLevel : public Component {
public:
    Event<std::string> Event_BeforeLoad;  // at the start of every accepted Load: the target
    Event<std::string> Event_PreLoad;     // during tear-down, before the UI widgets go: the target

    std::string m_URL;  // streaming-assets address prefix, ending in "/"
    bool m_Loading = false;
    std::shared_ptr<WebRequest> m_Stream;
    std::string m_LevelName;
    std::string m_From;  // the scene the change left: where a failed change goes back to

    // False, doing nothing, while another change is in progress. `delay` is the pause before
    // anything visible happens; streams already download during it.
    bool Load(const std::string& levelName, float delay, LoadType levelType);
    // The tear-down; run only by the load routines.
    void Deallocate();

    // The route a mode takes in this build (resource builds map streams onto plain loads).
    enum class Route : int32_t { Default, Fade, Stream, StreamFade, Loading, LoadingStream, LoadingCacheStream };
    static Route RouteFor(LoadType levelType, AssetType assetType, bool& fadeInAtEnd);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

    // The building blocks every change is made of; a route is a short list of them, run in
    // order by one routine.
    enum class Op : uint8_t {
        StartStream,        // the scene bundle's request starts (plain or cache-or-download)
        StartCachedStream,
        Delay,              // the `delay` Load was given
        Wait,               // `seconds` of game time
        FadeOut,            // the overlay comes up (and animates by itself)
        FadeIn,
        FadeInAtEnd,        // the final fade-in, left out by LoadingCacheStreamFadeInAsync
        TearDown,           // Deallocate()
        LoadPlain,          // the engine's plain load (done at the next frame)
        LoadLoading,        // "Loading", from the built-in scenes
        Load,               // the target, from the built-in scenes
        AwaitStream,
        TakeBundle,         // a bundle that cannot be had fails the change (see Recover)
        LoadStreamed,       // the target, from the bundle
        DropBundle,
        UnloadUnused,
    };
    struct Step {
        Op op;
        float seconds = 0;
    };
    static std::span<const Step> StepsOf(Route route);

private:
    void Begin(const std::string& levelName, float delay, LoadType levelType);
    void Prefetch(const std::string& levelName);
    void Prefetch(const SceneNeeds& needs);
    std::vector<std::shared_ptr<const void>> m_Prefetched;  // what the next scene shows, decoded ahead
    std::vector<std::string> m_ToDecode;  // its atlases not yet decoded
    std::map<std::string, std::shared_ptr<const Document>> m_Documents;  // read by the prefetch, for the load
    bool m_DecodeAfterTearDown = false;
    void Decode();  // starts decoding m_ToDecode on the job queue
    // After the target could not be had: the next change back to safety, or the end of the game
    // when nothing is left to go to.
    void Recover(const std::string& levelName);
    static bool IsPlaceToReturnTo(const std::string& scene);
    // Whether the last scene load of a change succeeded.
    bool Loaded() const;

    Routine IE_Change(std::string levelName, float delay, std::span<const Step> steps, bool fadeInAtEnd);

    void StartStream(const std::string& levelName, bool cached);
    // The stream's bundle, or null after logging why and releasing the request.
    std::shared_ptr<AssetBundle> TakeBundle(const std::string& levelName);
    void DropBundle();
    Routine AwaitStream();
    Routine LoadStreamed(std::string levelName);
    Routine LoadBuiltIn(std::string levelName, bool plain = false);
    void OnSceneLoaded(const std::string& name);

    std::shared_ptr<AssetBundle> m_Bundle;
    std::shared_ptr<SceneLoad> m_SceneLoad;  // the change's last scene load
    LoadType m_Type = LoadType::Default;      // the running change's mode
    LoadType m_EnteredWith = LoadType::LoadingCacheStreamFadeAsync;  // how the current scene came
    LoadType m_FromType = LoadType::LoadingCacheStreamFadeAsync;     // how m_From came
    std::vector<std::string> m_Failed;  // targets that failed since a scene last loaded
    uint64_t m_SceneLoaded = 0;
};

}  // namespace sr
