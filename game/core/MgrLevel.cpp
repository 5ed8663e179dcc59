#include "game/core/MgrLevel.h"

#include "engine/app/Engine.h"
#include "engine/bundle/AssetBundle.h"
#include "engine/core/Document.h"
#include "engine/core/Fields.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/net/WebCache.h"
#include "engine/net/WebRequest.h"
#include "engine/platform/Application.h"
#include "engine/ui/UIEventListener.h"
#include "engine/ui/UISprite.h"
#include "engine/ui/UITexture.h"
#include "game/core/App.h"
#include "game/core/FadeScene.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrBundle.h"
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
    if (Engine::Get().options().console) TestConsole::Place();
}

void MgrLevel::OnEnable() {
    m_SceneLoaded = Scene::Get().sceneLoaded().Add(*this, [this](const std::string& name) { OnSceneLoaded(name); });
}

void MgrLevel::OnDisable() { Scene::Get().sceneLoaded().Remove(m_SceneLoaded); }

MgrLevel::Route MgrLevel::RouteFor(LoadType levelType, AssetType assetType, bool& fadeInAtEnd) {
    const bool bundle = assetType == AssetType::Bundle;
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
    return Route::Default;
}

bool MgrLevel::Load(const std::string& levelName, float delay, LoadType levelType) {
    if (m_Loading) return false;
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
    Event_BeforeLoad.Invoke(levelName);

    bool fadeIn = true;
    switch (RouteFor(levelType, App::MgrConfig()._AssetType, fadeIn)) {
        case Route::Default: StartRoutine(IE_Default(levelName, delay)); break;
        case Route::Fade: StartRoutine(IE_Fade(levelName, delay)); break;
        case Route::Stream: StartRoutine(IE_Stream(levelName, delay, false)); break;
        case Route::StreamFade: StartRoutine(IE_Stream(levelName, delay, true)); break;
        case Route::Loading: StartRoutine(IE_Loading(levelName, delay, fadeIn)); break;
        case Route::LoadingStream: StartRoutine(IE_LoadingStream(levelName, delay)); break;
        case Route::LoadingCacheStream: StartRoutine(IE_LoadingCacheStream(levelName, delay, fadeIn)); break;
    }
    return true;
}

void MgrLevel::Deallocate() {
    App::MgrAudio().Clear();
    App::MgrBundle().Clear(true);
    App::MgrTool().Clear();
    if (!m_LevelName.empty()) Event_PreLoad.Invoke(m_LevelName);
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
Routine MgrLevel::LoadBuiltIn(std::string levelName) {
    AwaitOperation load{Scene::Get().LoadSceneAsync(levelName)};
    co_await load;
}

Routine MgrLevel::AwaitStream() {
    AwaitOperation stream{m_Stream};
    co_await stream;
}

void MgrLevel::StartStream(const std::string& levelName, bool cached) {
    const std::string url = m_URL + levelName + std::string(BundleNaming::kExtension);
    m_Stream = cached ? WebRequest::LoadFromCacheOrDownload(url, 0) : WebRequest::Get(url);
}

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
    if (m_Bundle) m_Bundle->Unload(false);
    m_Bundle.reset();
    m_Stream.reset();
}

Routine MgrLevel::LoadStreamed(std::string levelName) {
    auto asset = m_Bundle ? m_Bundle->LoadAsset(levelName, AssetKind::Document) : nullptr;
    auto doc = asset ? asset->document() : nullptr;
    if (!doc) {
        App::LogError("Scene bundle '" + levelName + "' holds no scene named '" + levelName + "'");
        co_return;
    }
    AwaitOperation load{Scene::Get().LoadScene(doc, true)};
    co_await load;
}

// --- the routines ---

Routine MgrLevel::IE_Default(std::string levelName, float delay) {
    co_await WaitForSeconds(delay);
    Deallocate();
    Scene::Get().LoadScene(levelName);
}

Routine MgrLevel::IE_Fade(std::string levelName, float delay) {
    co_await WaitForSeconds(delay);
    FadeScene::FadeOut();
    co_await WaitForSeconds(0.3f);
    Deallocate();
    co_await LoadBuiltIn(levelName);
    FadeScene::FadeIn();
}

Routine MgrLevel::IE_Stream(std::string levelName, float delay, bool fade) {
    StartStream(levelName, false);
    co_await WaitForSeconds(delay);
    if (fade) {
        FadeScene::FadeOut();
        co_await WaitForSeconds(0.3f);
        Deallocate();
        co_await AwaitStream();
    } else {
        co_await AwaitStream();
        Deallocate();
    }
    if (!TakeBundle(levelName)) co_return;
    co_await LoadStreamed(levelName);
    if (fade) FadeScene::FadeIn();
    DropBundle();
}

Routine MgrLevel::IE_Loading(std::string levelName, float delay, bool fadeIn) {
    co_await WaitForSeconds(delay);
    FadeScene::FadeOut();
    co_await WaitForSeconds(0.3f);
    Deallocate();
    co_await LoadBuiltIn("Loading");
    FadeScene::FadeIn();
    co_await WaitForSeconds(1.0f);
    FadeScene::FadeOut();
    co_await WaitForSeconds(0.3f);
    co_await LoadBuiltIn(levelName);
    if (fadeIn) FadeScene::FadeIn();
    Resources::UnloadUnused();
}

Routine MgrLevel::IE_LoadingStream(std::string levelName, float delay) {
    StartStream(levelName, false);
    co_await WaitForSeconds(delay);
    FadeScene::FadeOut();
    co_await WaitForSeconds(0.3f);
    Deallocate();
    co_await LoadBuiltIn("Loading");
    FadeScene::FadeIn();
    co_await AwaitStream();
    if (!TakeBundle(levelName)) co_return;
    FadeScene::FadeOut();
    co_await LoadStreamed(levelName);
    FadeScene::FadeIn();
    DropBundle();
}

Routine MgrLevel::IE_LoadingCacheStream(std::string levelName, float delay, bool fadeIn) {
    StartStream(levelName, true);
    co_await WaitForSeconds(delay);
    FadeScene::FadeOut();
    co_await WaitForSeconds(0.3f);
    Deallocate();
    co_await LoadBuiltIn("Loading");
    FadeScene::FadeIn();
    co_await WaitForSeconds(0.3f);
    FadeScene::FadeOut();
    co_await WaitForSeconds(0.3f);
    co_await AwaitStream();
    if (!TakeBundle(levelName)) co_return;
    co_await LoadStreamed(levelName);
    if (fadeIn) FadeScene::FadeIn();
    DropBundle();
}

}  // namespace sr
