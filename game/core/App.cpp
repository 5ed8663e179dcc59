/*
 * Builds the application root on first use and hands out its managers. An accessor calls
 * CheckPreExist, which runs MgrConfig; that instantiates the "App" template, and during this Awake
 * registers the root and InitMgr fills the manager references that the accessors return. The scene
 * root takes another path: it registers itself from its own Awake and is replaced as scenes
 * change. If the template is unusable, MgrConfig builds a bare root and asks the application to
 * quit.
 */
#include "game/core/App.h"

#include "engine/core/Document.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Settings.h"
#include "engine/platform/AndroidActivity.h"
#include "engine/platform/Application.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrBundle.h"
#include "game/core/MgrData.h"
#include "game/core/MgrLevel.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrResource.h"
#include "game/core/MgrScene.h"
#include "game/core/MgrTool.h"

namespace sr {

SR_COMPONENT(App);

bool App::FirstRun = false;

namespace {
// Shared by all accessors. m_App is set before the managers, so a set m_App does not yet mean that
// the others are filled.
Ref<App> m_App;
Ref<class MgrTool> m_MgrTool;
Ref<class MgrData> m_MgrData;
Ref<class MgrResource> m_MgrResource;
Ref<class MgrBundle> m_MgrBundle;
Ref<class MgrAudio> m_MgrAudio;
Ref<class MgrPrefab> m_MgrPrefab;
Ref<class MgrLevel> m_MgrLevel;
Ref<class MgrScene> m_MgrScene;
bool g_building = false;
}  // namespace

void App::Reflect(Fields& f) {
    f("_GestureRoot", _GestureRoot);
    f("_ExportType", _ExportType);
    f("_AssetType", _AssetType);
    f("_AppID", _AppID);
    f("_RateUrlApplePay", _RateUrlApplePay);
    f("_RateUrlGoogleFree", _RateUrlGoogleFree);
    f("_RateUrlAmazonFree", _RateUrlAmazonFree);
    f("_RateUrlHuaWeiFree", _RateUrlHuaWeiFree);
    f("_RateUrlGooglePaid", _RateUrlGooglePaid);
    f("_RateUrlAmazonPaid", _RateUrlAmazonPaid);
    f("_RateUrlHuaWeiPaid", _RateUrlHuaWeiPaid);
    f("_StoreUrlGoogle", _StoreUrlGoogle);
    f("_StoreUrlAmazon", _StoreUrlAmazon);
    f("_StoreUrlHuaWei", _StoreUrlHuaWei);
    f("_AdUrlMain", _AdUrlMain);
    f("_AdUrlGlobal", _AdUrlGlobal);
    f("_AdUrlChina", _AdUrlChina);
    f("_AdUrlAppleGlobal", _AdUrlAppleGlobal);
    f("_AdUrlAppleChina", _AdUrlAppleChina);
    f("_AdTimeout", _AdTimeout);
}

// Examines the template as data before anything is instantiated, so a damaged one is reported
// without leaving half-built entities behind.
bool App::CheckTemplate(std::string& problem) {
    std::string why;
    auto doc = Resources::LoadTemplate("App", &why);
    if (!doc) {
        problem = "the resource template \"App\" " + why;
        return false;
    }
    const Value* list = doc->root.Find("entities");
    if (!list || !list->IsArray()) {
        problem = "the resource template \"App\" is damaged: it has no \"entities\" array";
        return false;
    }
    auto hasComponent = [](const Value& entity, std::string_view type) {
        const Value* cs = entity.Find("components");
        if (cs && cs->IsArray())
            for (const Value& c : cs->AsArray())
                if (const Value* t = c.Find("type"); t && t->IsString() && t->AsString() == type) return true;
        return false;
    };
    const Value* root = nullptr;
    for (const Value& e : list->AsArray())
        if (!e.Find("parent") && hasComponent(e, "App")) root = &e;
    if (!root) {
        problem = "the resource template \"App\" is damaged: no root entity carries the App component";
        return false;
    }
    // A root without an id matches no child and so fails the check below.
    const Value* rootId = root->Find("id");
    for (const Value& e : list->AsArray()) {
        const Value* name = e.Find("name");
        const Value* parent = e.Find("parent");
        // Name, parent and component must all fit on one entity: a "MgrData" placed one level
        // deeper has another parent id and is not accepted, just as InitMgr looks for it under the
        // root.
        if (name && name->IsString() && name->AsString() == "MgrData" && parent && rootId && *parent == *rootId &&
            hasComponent(e, "MgrData"))
            return true;
    }
    problem = "the resource template \"App\" is damaged: its root has no child \"MgrData\" with the MgrData component";
    return false;
}

// Calls made while the template is being instantiated must end at the first line: Awake has set
// m_App by then, so CreateMgr, which asks for the root again, gets it instead of starting a second
// build.
App& App::MgrConfig() {
    if (App* app = m_App.get()) return *app;
    std::string problem;
    App* app = nullptr;
    if (CheckTemplate(problem)) {
        g_building = true;
        auto roots = Instantiate(*Resources::LoadTemplate("App"));
        g_building = false;
        for (Entity* root : roots)
            if ((app = root->GetComponent<App>())) break;
        if (!app) problem = "the resource template \"App\" gave no App component";
    }
    if (!app) {
        // Nothing can run without it: the game ends after this frame, whose callers get a bare
        // root with working managers instead of a crash.
        sr::Log::Error("The game cannot start: " + problem);
        Application::Quit(1);
        Entity* root = Entity::Create("App");
        // The child comes before the App component, because adding App runs Awake, and InitMgr
        // would otherwise miss MgrData and report a second error. The word "class" is needed
        // inside App's functions, where the plain name finds the accessor.
        Entity::Create("MgrData", root)->AddComponent<class MgrData>();
        app = root->AddComponent<App>();
    }
    app->entity().name = "App";
    m_App = app;
    return *app;
}

// More than a check: it builds the root when there is none. The accessors call it for that effect
// and ignore the result.
bool App::CheckPreExist() {
    MgrConfig();
    return bool(m_App);
}

class MgrTool& App::MgrTool() {
    CheckPreExist();
    return *m_MgrTool;
}

class MgrData& App::MgrData() {
    CheckPreExist();
    return *m_MgrData;
}

class MgrResource& App::MgrResource() {
    CheckPreExist();
    return *m_MgrResource;
}

class MgrBundle& App::MgrBundle() {
    CheckPreExist();
    return *m_MgrBundle;
}

class MgrAudio& App::MgrAudio() {
    CheckPreExist();
    return *m_MgrAudio;
}

class MgrPrefab& App::MgrPrefab() {
    CheckPreExist();
    return *m_MgrPrefab;
}

class MgrLevel& App::MgrLevel() {
    CheckPreExist();
    return *m_MgrLevel;
}

class MgrScene& App::MgrScene() {
    // A scene root already being destroyed is passed over, so a caller during a scene change gets
    // a fresh one rather than one about to vanish.
    if (class MgrScene* s = m_MgrScene.get(); s && !s->entity().destroying()) return *s;
    Entity* e = Entity::Create("MgrScene");
    return *e->AddComponent<class MgrScene>();  // its creation step registers it
}

// The latest scene root to register wins, and null leaves the current one in place. Registering
// also brings up the App root, so a scene that has a MgrScene starts the managers.
void App::MgrScene(class MgrScene* scene) {
    if (!scene) {
        Log::Error("MgrScene Error!");
        return;
    }
    CheckPreExist();
    m_MgrScene = scene;
}

void App::Log(const std::string& ob) { sr::Log::Info(ob); }
void App::LogError(const std::string& ob) { sr::Log::Error(ob); }
void App::LogWarning(const std::string& ob) { sr::Log::Warning(ob); }

void App::Awake() {
    // The start-up sequence runs while the template is being instantiated.
    if (!m_App) m_App = this;
    if (m_App.get() != this) return;  // a second root placed by hand does nothing
    entity().DontDestroyOnLoad();
    // The order counts: the gesture root is created before InitMgr, so its creation steps cannot
    // use the managers yet. FirstRun is settled after InitMgr, so a manager reading it in its own
    // Awake still sees false.
    InitPlugins();
    InitMgr();
    InitFPS();
    CheckFirstRun();
    HWCheckUpdate();
}

void App::InitPlugins() {
    if (_GestureRoot.empty()) return;
    auto doc = Resources::LoadTemplate(_GestureRoot);
    // A missing gesture template costs only a warning, unlike missing game data, which ends the
    // game.
    if (!doc) {
        Log::Warning("The gesture root template \"" + _GestureRoot + "\" is missing");
        return;
    }
    // Stations and springs switch it off and on in any scene, so it outlives them all.
    for (Entity* root : Instantiate(*doc)) root->DontDestroyOnLoad();
}

void App::InitMgr() {
    if (Entity* data = entity().FindChild("MgrData")) m_MgrData = data->GetComponent<class MgrData>();
    if (!m_MgrData) {
        // The game data is read everywhere: without it the game ends after this frame, on defaults.
        Log::Error("The \"App\" template has no child \"MgrData\" with a MgrData component: the game cannot start");
        Application::Quit(1);
        m_MgrData = Entity::Create("MgrData", &entity())->AddComponent<class MgrData>();
    }
    // CreateMgr takes a manager already placed under the root, with its designer settings, and
    // creates one only when there is none. References fill from top to bottom: the Awake of a
    // manager created here may use those assigned above it, but not its own accessor or those
    // below, which are still empty.
    m_MgrTool = &CreateMgr<class MgrTool>(entity(), "MgrTool");
    m_MgrResource = &CreateMgr<class MgrResource>(entity(), "MgrResource");
    m_MgrBundle = &CreateMgr<class MgrBundle>(entity(), "MgrBundle");
    m_MgrAudio = &CreateMgr<class MgrAudio>(entity(), "MgrAudio");
    m_MgrPrefab = &CreateMgr<class MgrPrefab>(entity(), "MgrPrefab");
    m_MgrLevel = &CreateMgr<class MgrLevel>(entity(), "MgrLevel");
}

void App::InitFPS() {
    if (Application::platform() == RuntimePlatform::Android || Application::platform() == RuntimePlatform::IPhonePlayer)
        Application::targetFrameRate(60);
}

// Only the presence of the key counts; its value is never read. The first launch finds no key,
// sets FirstRun and writes the key, so a later launch finds it and gets false.
void App::CheckFirstRun() {
    if (!Settings::HasKey("FirstRun")) {
        FirstRun = true;
        Settings::SetString("FirstRun", "false");
    } else {
        FirstRun = false;
    }
}

// Other export types return before the Android activity is touched, so this can be called on every
// platform they run on.
void App::HWCheckUpdate() {
    if (_ExportType != ExportType::HuaWeiFree) return;
    AndroidActivity::current().Call("HWCheckUpdate");
}

// Clears the references and the flag but not the stored "FirstRun" key, so a root rebuilt on the
// same settings reports false.
void App::ResetForTests() {
    m_App.reset();
    m_MgrTool.reset();
    m_MgrData.reset();
    m_MgrResource.reset();
    m_MgrBundle.reset();
    m_MgrAudio.reset();
    m_MgrPrefab.reset();
    m_MgrLevel.reset();
    m_MgrScene.reset();
    FirstRun = false;
}

// --- MgrScene ---

void MgrScene::Awake() { App::MgrScene(this); }

SR_COMPONENT(MgrScene);

}  // namespace sr
