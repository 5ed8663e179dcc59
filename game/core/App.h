#pragma once
// The application root: one persistent entity "App", made from the resource template "App"
// on first use, that owns the managers as child entities. Every component reaches a manager
// through these accessors at the moment of use and never keeps the result.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Entity.h"
#include "game/core/CoreTypes.h"

namespace sr {

class MgrTool;
class MgrData;
class MgrScene;
class MgrResource;
class MgrBundle;
class MgrAudio;
class MgrPrefab;
class MgrLevel;

class App : public Component {
public:
    // --- designer settings on the "App" template ---
    std::string _GestureRoot;  // template path of the gesture root; instantiated once when set
    ExportType _ExportType = ExportType::GoogleFree;
    AssetType _AssetType = AssetType::Resource;
    int32_t _AppID = 0;
    std::string _RateUrlApplePay, _RateUrlGoogleFree, _RateUrlAmazonFree, _RateUrlHuaWeiFree;
    std::string _RateUrlGooglePaid, _RateUrlAmazonPaid, _RateUrlHuaWeiPaid;
    std::string _StoreUrlGoogle, _StoreUrlAmazon, _StoreUrlHuaWei;
    // The promotion server: its main folder, and the base address each store's builds use
    // (international: Google, Amazon; China: HuaWei; Apple by store country). Each ends in
    // "/". "file:" with a relative path is a folder of the game's assets (the sample feed).
    std::string _AdUrlMain, _AdUrlGlobal, _AdUrlChina, _AdUrlAppleGlobal, _AdUrlAppleChina;
    float _AdTimeout = 20;  // seconds a promotion request may take

    // --- static state, one per process ---
    static bool FirstRun;

    // The root component, created from the template when there is none.
    // Without a readable template holding both, the game says why and ends after the frame
    // (exit status 1) on a bare root, instead of crashing inside it.
    static App& MgrConfig();
    static bool CheckPreExist();
    static class MgrTool& MgrTool();
    static class MgrData& MgrData();
    static class MgrResource& MgrResource();
    static class MgrBundle& MgrBundle();
    static class MgrAudio& MgrAudio();
    static class MgrPrefab& MgrPrefab();
    static class MgrLevel& MgrLevel();
    // The current scene's root; a plain one on an entity "MgrScene" when the scene has none.
    static class MgrScene& MgrScene();
    static void MgrScene(class MgrScene* scene);

    // The manager T under the root, or a new entity named after T under `parent`.
    template <class T>
    static T& CreateMgr(Entity& parent, const char* name);

    static void Log(const std::string& ob);
    static void LogError(const std::string& ob);
    static void LogWarning(const std::string& ob);
    void HWCheckUpdate();

    void Awake() override;
    void Reflect(Fields& f) override;

    // Tests: forget the root so the next access builds a new one.
    static void ResetForTests();

private:
    // Whether the "App" template can be read and holds the root with its App component and
    // the child "MgrData"; otherwise `problem` says what is wrong.
    static bool CheckTemplate(std::string& problem);
    void InitPlugins();
    void InitMgr();
    void InitFPS();
    void CheckFirstRun();
};

template <class T>
T& App::CreateMgr(Entity& parent, const char* name) {
    Entity& root = MgrConfig().entity();
    if (T* existing = root.GetComponentInChildren<T>(true)) return *existing;
    Entity* e = Entity::Create(name, &parent);
    return *e->AddComponent<T>();
}

}  // namespace sr
