#include "game/core/MgrLevel.h"

#include <algorithm>
#include <filesystem>
#include <set>

#include "engine/anim/SkeletonData.h"
#include "engine/app/EngineOptions.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Document.h"
#include "engine/core/Fields.h"
#include "engine/core/Needs.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/net/WebCache.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "engine/render/Atlas.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/core/App.h"
#include "game/core/FadeScene.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrBundle.h"
#include "game/core/MgrData.h"
#include "game/core/MgrTool.h"
#include "game/core/TestConsole.h"

namespace sr {

SR_COMPONENT(MgrLevel);

void MgrLevel::Reflect(Fields& f) {
    f.state("m_URL", m_URL);
    f.state("m_Loading", m_Loading);
    f.state("m_LevelName", m_LevelName);
}

void MgrLevel::Awake() {
    // On Android the streaming path is already a full address inside the package.
    const std::string dir = Resources::streamingDir() + "/";
    m_URL = Application::platform() == RuntimePlatform::Android ? dir : "file://" + dir;
    if (RunOptions().console) TestConsole::Place();
}

void MgrLevel::OnEnable() {
    m_SceneLoaded = Scene::Get().sceneLoaded().Add(*this, [this](const std::string& name) { OnSceneLoaded(name); });
}

void MgrLevel::OnDisable() { Scene::Get().sceneLoaded().Remove(m_SceneLoaded); }

// Stream modes need bundles: StreamFadeAsync gives StreamFade with AssetType::Bundle and plain
// Fade otherwise.
MgrLevel::Route MgrLevel::RouteFor(LoadType levelType, AssetType assetType, bool& fadeInAtEnd) {
    const bool bundle = assetType == AssetType::Bundle;
    // Written for every mode, though Load hands it on only to the Loading and LoadingCacheStream
    // routes.
    fadeInAtEnd = levelType != LoadType::LoadingCacheStreamFadeInAsync;
    switch (levelType) {
        case LoadType::Default: return Route::Default;
        case LoadType::FadeAsync: return Route::Fade;
        case LoadType::StreamAsync: return bundle ? Route::Stream : Route::Default;
        case LoadType::StreamFadeAsync: return bundle ? Route::StreamFade : Route::Fade;
        case LoadType::LoadingFadeAsync: return Route::Loading;
        case LoadType::LoadingStreamFadeAsync: return bundle ? Route::LoadingStream : Route::Loading;
        case LoadType::LoadingCacheStreamFadeAsync:
        case LoadType::LoadingCacheStreamFadeInAsync: return bundle ? Route::LoadingCacheStream : Route::Loading;
    }
    // Reached only by a value outside LoadType.
    return Route::Default;
}

bool MgrLevel::Load(const std::string& levelName, float delay, LoadType levelType) {
    if (m_Loading) return false;
    m_From = Scene::Get().activeSceneName();
    m_FromType = m_EnteredWith;
    Begin(levelName, delay, levelType);
    return true;
}

void MgrLevel::Begin(const std::string& levelName, float delay, LoadType levelType) {
    m_Loading = true;
    // The back key must not start a second change from the scene being left.
    std::vector<Entity*> backKeys;
    Scene::Get().ForEachEntity([&](Entity& e) {
        for (auto& c : e.components())
            if (c->TypeName() == "QuitApp") {
                backKeys.push_back(&e);
                break;
            }
    });
    for (Entity* e : backKeys) DestroyImmediate(e);

    m_LevelName = levelName;
    m_Type = levelType;
    Event_BeforeLoad.Invoke(levelName);

    bool fadeIn = true;
    const Route route = RouteFor(levelType, App::MgrConfig()._AssetType, fadeIn);
    // Behind "Loading" there is time to decode after the old scene has gone, so the two are
    // never held at once; without it, the next scene's pictures are decoded while the old fades.
    m_DecodeAfterTearDown = route == Route::Loading;
    Prefetch(levelName);
    StartRoutine(IE_Change(levelName, delay, StepsOf(route), fadeIn));
}

// What the next scene shows is read and decoded on the job queue while the old one fades and
// "Loading" plays, so the frames that build it decode no picture; held until the change after,
// it also keeps what both scenes show (and "Loading", shown at every change) through the
// tear-down's unload, rather than reading it again. A streamed scene's document is not at hand
// yet: it is left to its load.
void MgrLevel::Prefetch(const std::string& levelName) {
    m_Prefetched.clear();
    m_ToDecode.clear();
    if (App::MgrConfig()._AssetType == AssetType::Bundle) return;
    // The documents read here are the ones the change loads (each read once; "Loading", shown
    // at every change, once a run).
    for (const std::string& scene : {levelName, std::string("Loading")}) {
        std::shared_ptr<const Document>& doc = m_Documents[scene];
        const std::string file = Scene::Get().sceneDirectory() + "/" + scene + ".json";
        std::error_code ec;
        if (!doc && std::filesystem::is_regular_file(file, ec)) doc = Document::FromFile(file);
        if (doc) Prefetch(NeedsOf(*doc));  // else its load says what is wrong
    }
    std::erase_if(m_Documents, [&](const auto& kv) { return kv.first != levelName && kv.first != "Loading"; });
    // The bus the selection hands over to an expedition.
    if (const auto& bus = App::MgrData()._BusPre) Prefetch(NeedsOf(*bus));
}

void MgrLevel::Prefetch(const SceneNeeds& needs) {
    std::set<std::string> atlases(needs.atlases.begin(), needs.atlases.end());
    for (const std::string& path : needs.skeletons)
        if (auto skeleton = SkeletonData::Load(path)) {
            m_Prefetched.push_back(skeleton);
            for (std::string& atlas : skeleton->atlases()) atlases.insert(std::move(atlas));
        }
    for (const std::string& atlas : atlases) {
        if (auto loaded = Atlas::Loaded(atlas)) m_Prefetched.push_back(loaded);
        else m_ToDecode.push_back(atlas);
    }
    if (!m_DecodeAfterTearDown) Decode();
}

void MgrLevel::Decode() {
    Ref<MgrLevel> self(*this);
    for (const std::string& atlas : m_ToDecode)
        Atlas::LoadAsync(atlas, *this, [self](std::shared_ptr<const Atlas> loaded) {
            if (self && loaded) self->m_Prefetched.push_back(std::move(loaded));
        });
    m_ToDecode.clear();
}

// The splash and the logo move on by themselves and "Loading" is only a picture: going back
// to them would only repeat the failed change.
bool MgrLevel::IsPlaceToReturnTo(const std::string& scene) {
    return !scene.empty() && scene != "splash" && scene != "logo" && scene != "Loading";
}

void MgrLevel::Recover(const std::string& levelName) {
    DropBundle();
    m_Failed.push_back(levelName);
    auto failed = [&](const std::string& s) { return std::find(m_Failed.begin(), m_Failed.end(), s) != m_Failed.end(); };
    std::string to;
    LoadType mode = LoadType::LoadingCacheStreamFadeAsync;  // the way the back key goes to the title
    if (IsPlaceToReturnTo(m_From) && !failed(m_From)) {
        to = m_From;
        mode = m_FromType;
    } else if (!failed("title")) {
        to = "title";
    }
    if (to.empty()) {
        App::LogError("Scene '" + levelName + "' could not be loaded and neither could the title: the game cannot go on");
        Application::Quit(1);
        return;
    }
    App::LogWarning("Scene '" + levelName + "' could not be loaded; going " + (to == m_From ? "back" : "on") +
                    " to '" + to + "'");
    Begin(to, 0, mode);
}

bool MgrLevel::Loaded() const { return m_SceneLoad && m_SceneLoad->isDone() && !m_SceneLoad->failed(); }

// The order matters: the managers let go of their sounds, bundles and tools first, listeners of
// Event_PreLoad then still find the widgets in place, and unused resources are unloaded last, when
// the widgets no longer hold any.
void MgrLevel::Deallocate() {
    App::MgrAudio().Clear();
    App::MgrBundle().Clear(true);
    App::MgrTool().Clear();
    if (!m_LevelName.empty()) Event_PreLoad.Invoke(m_LevelName);
    // All three searches finish before the first widget is destroyed. Widgets that are inactive or
    // disabled are passed over.
    std::vector<Component*> widgets;
    Scene& scene = Scene::Get();
    for (auto* c : scene.FindObjectsOfType<UISprite>()) widgets.push_back(c);
    for (auto* c : scene.FindObjectsOfType<UITexture>()) widgets.push_back(c);
    for (auto* c : scene.FindObjectsOfType<UIEventListener>()) widgets.push_back(c);
    for (Component* c : widgets)
        if (c->isActiveAndEnabled()) DestroyImmediate(c);
    Resources::UnloadUnused();
}

void MgrLevel::OnSceneLoaded(const std::string&) {
    Ref<MgrLevel> self(this);
    App::MgrTool().YieldMethod(entity(), 0.3f, [self] {
        if (MgrLevel* level = self.get()) level->m_Loading = false;
    });
    WebCache::Clear();
    Resources::UnloadUnused();
}

// --- building blocks ---

// Awaited operations are named locals: GCC 12 destroys a temporary in a co_await expression twice.
Routine MgrLevel::LoadBuiltIn(std::string levelName, bool plain) {
    auto read = m_Documents.find(levelName);
    if (read != m_Documents.end() && read->second && !plain) {
        m_SceneLoad = Scene::Get().LoadScene(read->second, true);
        m_SceneLoad->sceneName = levelName;
        // Read for this change only; "Loading" is kept for the next.
        if (levelName != "Loading") m_Documents.erase(read);
    } else {
        m_SceneLoad = plain ? Scene::Get().LoadScene(levelName) : Scene::Get().LoadSceneAsync(levelName);
    }
    AwaitOperation load{m_SceneLoad};
    co_await load;
}

// StartStream must have run before, since this waits on whatever request m_Stream holds.
Routine MgrLevel::AwaitStream() {
    AwaitOperation stream{m_Stream};
    co_await stream;
}

// Only starts the request and returns, so the caller can wait out its delay and fade while the
// data arrives. The address is m_URL, the level name and the bundle extension.
void MgrLevel::StartStream(const std::string& levelName, bool cached) {
    const std::string url = m_URL + levelName + std::string(BundleNaming::kExtension);
    m_Stream = cached ? WebRequest::LoadFromCacheOrDownload(url, 0) : WebRequest::Get(url);
}

// Null means no request, a failed request or an archive that would not open; the last two are
// logged and release m_Stream. On success the request and the bundle are both kept until
// DropBundle.
std::shared_ptr<AssetBundle> MgrLevel::TakeBundle(const std::string& levelName) {
    if (!m_Stream) return nullptr;
    if (!m_Stream->error().empty()) {
        App::LogError(m_Stream->error());
        m_Stream.reset();
        return nullptr;
    }
    m_Bundle = m_Stream->assetBundle();
    if (!m_Bundle) {
        App::LogError("Scene bundle for '" + levelName + "' could not be opened: " + m_Stream->url());
        m_Stream.reset();
    }
    return m_Bundle;
}

void MgrLevel::DropBundle() {
    // Passing false keeps the assets already taken from the bundle, which the scene just loaded
    // may be using.
    if (m_Bundle) m_Bundle->Unload(false);
    m_Bundle.reset();
    m_Stream.reset();
}

Routine MgrLevel::LoadStreamed(std::string levelName) {
    m_SceneLoad.reset();
    auto asset = m_Bundle ? m_Bundle->LoadAsset(levelName, AssetKind::Document) : nullptr;
    auto doc = asset ? asset->document() : nullptr;
    if (!doc) {
        App::LogError("Scene bundle '" + levelName + "' holds no scene named '" + levelName + "'");
        co_return;
    }
    m_SceneLoad = Scene::Get().LoadScene(doc, true);
    AwaitOperation load{m_SceneLoad};
    co_await load;
}

// --- the routes ---

std::span<const MgrLevel::Step> MgrLevel::StepsOf(Route route) {
    using enum Op;
    // Each route as the steps it takes; a streaming route starts its download first, so it
    // runs during the delay.
    static constexpr Step kDefault[] = {{Delay}, {TearDown}, {LoadPlain}};
    static constexpr Step kFade[] = {{Delay}, {FadeOut}, {Wait, 0.3f}, {TearDown}, {Load}, {FadeIn}};
    static constexpr Step kStream[] = {
        {StartStream}, {Delay}, {AwaitStream}, {TearDown}, {TakeBundle}, {LoadStreamed}, {DropBundle}};
    static constexpr Step kStreamFade[] = {
        {StartStream}, {Delay},      {FadeOut},      {Wait, 0.3f}, {TearDown},
        {AwaitStream}, {TakeBundle}, {LoadStreamed}, {FadeIn},     {DropBundle}};
    static constexpr Step kLoading[] = {
        {Delay},   {FadeOut}, {Wait, 0.3f}, {TearDown}, {LoadLoading}, {FadeIn},
        {Wait, 1}, {FadeOut}, {Wait, 0.3f}, {Load},     {FadeInAtEnd}, {UnloadUnused}};
    static constexpr Step kLoadingStream[] = {
        {StartStream}, {Delay},      {FadeOut}, {Wait, 0.3f},   {TearDown}, {LoadLoading}, {FadeIn},
        {AwaitStream}, {TakeBundle}, {FadeOut}, {LoadStreamed}, {FadeIn},   {DropBundle}};
    static constexpr Step kLoadingCacheStream[] = {
        {StartCachedStream}, {Delay},       {FadeOut},    {Wait, 0.3f}, {TearDown},
        {LoadLoading},       {FadeIn},      {Wait, 0.3f}, {FadeOut},    {Wait, 0.3f},
        {AwaitStream},       {TakeBundle},  {LoadStreamed}, {FadeInAtEnd}, {DropBundle}};
    switch (route) {
        case Route::Default: return kDefault;
        case Route::Fade: return kFade;
        case Route::Stream: return kStream;
        case Route::StreamFade: return kStreamFade;
        case Route::Loading: return kLoading;
        case Route::LoadingStream: return kLoadingStream;
        case Route::LoadingCacheStream: return kLoadingCacheStream;
    }
    return kDefault;
}

Routine MgrLevel::IE_Change(std::string levelName, float delay, std::span<const Step> steps, bool fadeInAtEnd) {
    for (const Step& step : steps) {
        switch (step.op) {
            case Op::StartStream: StartStream(levelName, false); break;
            case Op::StartCachedStream: StartStream(levelName, true); break;
            case Op::Delay: co_await WaitForSeconds(delay); break;
            case Op::Wait: co_await WaitForSeconds(step.seconds); break;
            case Op::FadeOut: FadeScene::FadeOut(); break;
            case Op::FadeIn: FadeScene::FadeIn(); break;
            case Op::FadeInAtEnd:
                if (fadeInAtEnd) FadeScene::FadeIn();
                break;
            case Op::TearDown:
                Deallocate();
                Decode();
                break;
            case Op::LoadLoading:
                co_await LoadBuiltIn("Loading");
                // Only a picture: the change goes on without it.
                if (!Loaded()) App::LogWarning("Going to '" + levelName + "' without the \"Loading\" scene");
                break;
            case Op::LoadPlain:
            case Op::Load:
            case Op::LoadStreamed:
                if (step.op == Op::LoadStreamed) co_await LoadStreamed(levelName);
                else co_await LoadBuiltIn(levelName, step.op == Op::LoadPlain);
                if (!Loaded()) {
                    Recover(levelName);
                    co_return;
                }
                m_Failed.clear();
                m_EnteredWith = m_Type;
                break;
            case Op::AwaitStream: co_await AwaitStream(); break;
            case Op::TakeBundle:
                if (!TakeBundle(levelName)) {
                    Recover(levelName);
                    co_return;
                }
                break;
            case Op::DropBundle: DropBundle(); break;
            case Op::UnloadUnused: Resources::UnloadUnused(); break;
        }
    }
}

}  // namespace sr
