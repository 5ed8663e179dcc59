/*
 * Sets up a drive. On enable it obtains the bus template, handed over in MgrData or loaded by
 * name, and PlaceBus turns it into the scene's bus, gives the camera its target and fades the
 * scene in. Start then gathers what the level's entities need, loads it ahead of use and picks a
 * tune. The loaded data is held in m_RoadSounds and m_Warm so that it stays in memory for this
 * object's lifetime.
 */
#include "game/driving/Mgr_Exp.h"

#include "engine/anim/SkeletonData.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Document.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Needs.h"
#include "engine/core/Scene.h"
#include "engine/render/Atlas.h"
#include "engine/render/Camera.h"
#include "game/core/App.h"
#include "game/core/FadeScene.h"
#include "game/core/MgrAudio.h"
#include "game/core/MgrData.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrResource.h"
#include "game/driving/Bus.h"
#include "game/driving/CameraFollow.h"

namespace sr {

SR_COMPONENT(Mgr_Exp);

void Mgr_Exp::Reflect(Fields& f) {
    f("_ViewOffestY", _ViewOffestY);
    f("_BusInitPos", _BusInitPos);
    f("_BusPos", _BusPos);
    f.state("_Bus", _Bus);
    f.state("_LiftUp", _LiftUp);
    f.state("_FirstShowFingerGuiding", _FirstShowFingerGuiding);
    f.state("m_CameraFollow", m_CameraFollow);
}

const std::vector<std::string>& Mgr_Exp::LevelMusic() {
    static const std::vector<std::string> kMusic = {"196_loop3_sunny-road-trip_0012", "196_loop4_sunny-road-trip_0012",
                                                     "196_loop5_sunny-road-trip_0012"};
    return kMusic;
}

Mgr_Exp* Mgr_Exp::Current() { return dynamic_cast<Mgr_Exp*>(&App::MgrScene()); }

Bus* Mgr_Exp::SceneBus() {
    if (Mgr_Exp* exp = Current(); exp && exp->_Bus) return exp->_Bus.get();
    return Scene::Get().FindObjectOfType<Bus>();
}

void Mgr_Exp::OnEnable() { InitBus(); }

void Mgr_Exp::InitBus() {
    // Enabling can happen more than once; an existing bus or a load already under way ends the
    // call here, so no second bus is made.
    if (_Bus || m_busAsked) return;
    if (Camera* cam = Camera::main()) m_CameraFollow = cam->GetComponent<CameraFollow>();
    MgrData& data = App::MgrData();
    if (data._BusPre) {
        // The template is taken out of the shared game data before use, and reset() empties the
        // slot, so a later scene does not pick up this bus by accident.
        auto busTemplate = std::move(data._BusPre);
        data._BusPre.reset();
        PlaceBus(*busTemplate);
        return;
    }
    // Entered without the selection (a developer's --scene, a test): the chosen bus's template
    // is fetched here instead, so the level still has its bus.
    m_busAsked = true;
    std::string name = "bus-" + std::to_string(data._Bus._ID);
    Log::Info("Mgr_Exp: no bus template was handed over; loading \"" + name + "\"");
    Ref<Mgr_Exp> self(*this);
    App::MgrPrefab().PreLoad(name, [self](std::shared_ptr<const Document> doc) {
        // The load may finish after this object is gone or after a bus has been set some other
        // way, so both are tested before placing.
        if (self && doc && !self->_Bus) self->PlaceBus(*doc);
    }, PrefabFrom::Auto);
}

void Mgr_Exp::PlaceBus(const Document& busTemplate) {
    const int id = App::MgrData()._Bus._ID;
    InstantiateOptions options;
    options.parent = _BusPos.get();
    auto roots = Instantiate(busTemplate, options);
    Bus* bus = roots.empty() ? nullptr : roots.front()->GetComponent<Bus>();
    if (!bus) {
        Log::Error("Mgr_Exp: the bus template \"" + busTemplate.source + "\" has no Bus on its root");
        // The scene is revealed even without a bus; otherwise the failure would leave the screen
        // covered.
        FadeScene::FadeIn();
        return;
    }
    _Bus = bus;
    // The bus ID is the index into both per-bus lists. ID 2 takes the third entry; an ID outside
    // the list keeps the template's own view offset here, and starts at local zero below.
    if (id >= 0 && size_t(id) < _ViewOffestY.size()) bus->_ViewOffestY = _ViewOffestY[size_t(id)];
    if (m_CameraFollow && bus->_Body) m_CameraFollow->_Target = bus->_Body;
    Transform& t = bus->transform();
    // The parent is set before the local pose, because the position, scale and rotation that
    // follow are meant relative to _BusPos.
    if (_BusPos) t.SetParent(&_BusPos->transform(), false);
    Vec3 start = id >= 0 && size_t(id) < _BusInitPos.size() ? _BusInitPos[size_t(id)] : Vec3{};
    t.localPosition(start);
    t.localScale({1, 1, 1});
    t.localEulerAngles({0, 0, 0});
    FadeScene::FadeIn();
}

void Mgr_Exp::Start() {
    Preload();
    const auto& music = LevelMusic();
    if (!music.empty()) App::MgrAudio().PlayMusic(music[size_t(Random::Range(0, int(music.size())))], 0.25f);
}

// Clears both stores first, so running it again does not pile up old entries. Clips and templates
// arrive through callbacks, which check that this object still exists; atlases and skeletons are
// returned directly by their load calls.
void Mgr_Exp::Preload() {
    m_RoadSounds.clear();
    m_Warm.clear();
    std::vector<Entity*> level;
    // Persistent roots are left out, so only the entities belonging to this level are searched for
    // needs.
    for (Entity* root : Scene::Get().roots())
        if (!root->persistent()) level.push_back(root);
    const SceneNeeds needs = NeedsOf(level);
    Ref<Mgr_Exp> self(*this);
    // Decoded off the frame while the level fades in; a clip played sooner is decoded then.
    for (const std::string& clip : needs.clips)
        App::MgrResource().LoadClipAsync(clip, ResourceRoot::Root, *this, [self](std::shared_ptr<AudioClip> decoded) {
            if (self && decoded) self->m_RoadSounds.push_back(std::move(decoded));
        });
    const std::string prefabs = MgrResource::PrefixOf(ResourceRoot::PrefabRoot);
    // The needs list full paths while PreLoad takes a name without the prefix: with a prefix of
    // "Prefabs/", "Prefabs/dino_3" is passed as "dino_3". Paths under other roots are skipped.
    for (const std::string& path : needs.templates)
        if (path.starts_with(prefabs))
            App::MgrPrefab().PreLoad(path.substr(prefabs.size()), [self](std::shared_ptr<const Document> doc) {
                if (self && doc) self->m_Warm.push_back(doc);
            }, PrefabFrom::Auto);
    // Decoding an atlas is the slowest thing a first sight does (a station's view opening).
    for (const std::string& atlas : needs.atlases)
        if (auto loaded = Atlas::Load(atlas)) m_Warm.push_back(loaded);
    // Covers dino_0 to dino_6; a skeleton that does not load is simply not kept.
    for (int id = 0; id < 7; ++id)
        if (auto skeleton = SkeletonData::Load("Animations/dino_" + std::to_string(id))) m_Warm.push_back(skeleton);
}

}  // namespace sr
