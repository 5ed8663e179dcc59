// MgrPrefab and MgrResource: templates by name from the resources or their bundles, removal
// with the assets left unused, and the number gate under the UI root.
#include <gtest/gtest.h>

#include "AssetFixture.h"
#include "engine/core/Document.h"
#include "engine/core/Scene.h"
#include "engine/net/WebRequest.h"
#include "engine/ui/UIRoot.h"
#include "game/core/MgrBundle.h"
#include "game/core/MgrPrefab.h"
#include "game/core/MgrResource.h"
#include "game/core/MgrTool.h"

namespace sr {

// Implements the gate interface so the last gate test can see which action Init received and
// whether it came before Start.
class GateProbe : public Component, public NumLockGate {
public:
    std::function<void()> handle;
    bool initBeforeStart = false;
    bool started = false;
    void Init(std::function<void()> passed) override {
        handle = std::move(passed);
        initBeforeStart = !started;
    }
    void Start() override { started = true; }
};
SR_COMPONENT(GateProbe);

namespace {

using Prefabs = AssetTest;

// Compares each axis on its own, with a tolerance of 0.0001 for float rounding.
bool Near(Vec3 a, Vec3 b) { return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f && std::abs(a.z - b.z) < 1e-4f; }

TEST_F(Prefabs, FromTheResourcesTheCallbackComesBeforeCreateReturns) {
    Entity* seat = Entity::Create("seat");
    // The seat is off the origin, so a local position of zero must come out as (3, -2, 0) in the
    // world. An entity left unparented at zero would fail the check.
    seat->transform().position({3, -2, 0});
    Entity* made = nullptr;
    // The callback writes a local that is read on the next line, so this holds only while resource
    // loading completes inside Create.
    App::MgrPrefab().Create(seat, "dino_1", Vec3{0, 0, 0}, [&](Entity& e) { made = &e; }, PrefabFrom::Auto);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->parent(), seat);
    EXPECT_TRUE(Near(made->transform().position(), {3, -2, 0}));
    auto* probe = made->GetComponent<TemplateProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->_Wheel->parent(), made);  // its own child, not the template's
}

TEST_F(Prefabs, EveryCreationFormPlacesItsEntity) {
    Entity* parent = Entity::Create("parent");
    // The offset and the scale separate local from world placement: local (1, 1, 0) becomes 10 + 2
    // * 1 = 12 in x and 0 + 2 * 1 = 2 in y.
    parent->transform().position({10, 0, 0});
    parent->transform().localScale({2, 2, 2});
    MgrPrefab& prefabs = App::MgrPrefab();
    Entity *a = nullptr, *b = nullptr, *c = nullptr;
    prefabs.Create(parent, "dino_1", Vec3{1, 1, 0}, [&](Entity& e) { a = &e; }, PrefabFrom::Resources);
    prefabs.Create(parent, "dino_1", [&](Entity& e) { b = &e; }, PrefabFrom::Resources);
    // With no parent the position is a world position and the entity becomes a root.
    prefabs.Create("dino_1", Vec3{-4, 2, 0}, [&](Entity& e) { c = &e; }, PrefabFrom::Resources);
    ASSERT_TRUE(a && b && c);
    EXPECT_TRUE(Near(a->transform().localPosition(), {1, 1, 0}));
    EXPECT_TRUE(Near(a->transform().position(), {12, 2, 0}));
    EXPECT_TRUE(Near(b->transform().localPosition(), {0, 0, 0}));
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_TRUE(Near(c->transform().position(), {-4, 2, 0}));
    prefabs.Create(parent, "dino_1", Vec3{}, {}, PrefabFrom::Resources);  // no callback: still made
    // The three children are a, b and the one made without a callback; c has no parent.
    EXPECT_EQ(parent->transform().childCount(), 3);
}

TEST_F(Prefabs, FromABundleTheEntityComesFramesLaterAndStaysUsable) {
    // The first pass asks for the bundle outright while the config says Resource, so the argument
    // must win. The second passes Auto with the config set to Bundle, so the config must decide.
    for (bool viaAuto : {false, true}) {
        App::MgrConfig()._AssetType = viaAuto ? AssetType::Bundle : AssetType::Resource;
        Entity* seat = Entity::Create("seat");
        // A Ref turns empty when its entity is destroyed, so it can be tested again after more
        // frames, where a plain pointer would dangle.
        Ref<Entity> made;
        App::MgrPrefab().Create(seat, "dino_1", Vec3{}, [&](Entity& e) { made = &e; },
                                viaAuto ? PrefabFrom::Auto : PrefabFrom::Bundle);
        EXPECT_FALSE(made);
        ASSERT_TRUE(RunUntil([&] { return bool(made); }));
        // By the time the entity exists the manager no longer holds the bundle. The two frames
        // that follow show that the entity, its component and its child reference do not depend on
        // it.
        EXPECT_FALSE(App::MgrBundle().Contains("dino_1"));
        h.Frames(2);
        ASSERT_TRUE(made);
        EXPECT_EQ(made->parent(), seat);
        auto* probe = made->GetComponent<TemplateProbe>();
        ASSERT_NE(probe, nullptr);
        EXPECT_TRUE(probe->awoken);
        EXPECT_EQ(probe->_Wheel->parent(), made.get());
    }
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0);
}

TEST_F(Prefabs, PreLoadDeliversTheTemplateWithoutMakingAnything) {
    App::MgrConfig();
    for (PrefabFrom from : {PrefabFrom::Resources, PrefabFrom::Bundle}) {
        // Counted before the load, so an entity created along the way would show as a difference.
        const size_t entities = Scene::Get().entityCount();
        std::shared_ptr<const Document> doc;
        // The name is a temporary that is gone when this statement ends, so code that reads it in
        // a later frame needs its own copy.
        App::MgrPrefab().PreLoad("bus-" + std::to_string(1), [&](std::shared_ptr<const Document> d) { doc = d; }, from);
        ASSERT_TRUE(RunUntil([&] { return doc != nullptr; }));
        EXPECT_NE(doc->source.find("bus-1"), std::string::npos);
        EXPECT_EQ(Scene::Get().entityCount(), entities);
    }
}

TEST_F(Prefabs, ASourceOutsidePrefabFromDoesNothing) {
    App::MgrConfig();
    const size_t entities = Scene::Get().entityCount();
    int calls = 0;
    // The value 7 matches no source, and each entry point has to ignore it instead of falling back
    // to a default one.
    const auto odd = static_cast<PrefabFrom>(7);
    App::MgrPrefab().Create("dino_1", Vec3{}, [&](Entity&) { ++calls; }, odd);
    App::MgrPrefab().PreLoad("dino_1", [&](std::shared_ptr<const Document>) { ++calls; }, odd);
    App::MgrPrefab().CreateSprite("dino_1", [&](std::shared_ptr<const Sprite>) { ++calls; }, odd);
    // Bundle work would finish in later frames, so the counts are read only after the engine has
    // had time to run them.
    Settle();
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Scene::Get().entityCount(), entities);
    EXPECT_FALSE(App::MgrBundle().Contains("dino_1"));
}

TEST_F(Prefabs, AMissingTemplateIsLoggedAndNotCalledBack) {
    int calls = 0;
    App::MgrPrefab().Create("dino_42", Vec3{}, [&](Entity&) { ++calls; }, PrefabFrom::Resources);
    // The resource path fails within Create, so its log line, with the folder in front of the
    // name, is there at once.
    EXPECT_TRUE(h.LogContains("Prefabs/dino_42"));
    App::MgrPrefab().Create("dino_42", Vec3{}, [&](Entity&) { ++calls; }, PrefabFrom::Bundle);
    Settle();
    // The bundle attempt may still have a request open. Waiting for none to be pending lets a late
    // callback be counted, and keeps it from reaching the local counter after the test has ended.
    EXPECT_TRUE(RunUntil([] { return WebRequest::pendingCount() == 0; }));
    EXPECT_EQ(calls, 0);
}

TEST_F(Prefabs, UnloadNowRemovesAtTheEndOfTheFrameAndFreesTheTemplate) {
    Ref<Entity> made;
    App::MgrPrefab().Create("dino_1", Vec3{}, [&](Entity& e) { made = &e; }, PrefabFrom::Resources);
    // The weak pointer does not keep the template alive, so it expires as soon as the last owner
    // lets go.
    std::weak_ptr<const Document> cached = Resources::LoadTemplate("Prefabs/dino_1");
    App::MgrPrefab().Unload(made.get(), 0);
    // Even with a delay of 0, Unload leaves the entity alive until the frame ends. The template is
    // checked one frame later still, after the entity that used it is gone.
    EXPECT_TRUE(made);
    h.Frame();
    EXPECT_FALSE(made);
    h.Frame();
    EXPECT_TRUE(cached.expired());

    App::MgrPrefab().Create("dino_1", Vec3{}, [&](Entity& e) { made = &e; }, PrefabFrom::Resources);
    // The immediate form has removed the entity by the time it returns, with no frame in between.
    App::MgrPrefab().UnloadImmediate(made.get(), 0);
    EXPECT_FALSE(made);
}

TEST_F(Prefabs, AScheduledUnloadIsCancelledByASceneChange) {
    MgrPrefab& prefabs = App::MgrPrefab();
    Ref<Entity> staying, going;
    prefabs.Create("dino_1", Vec3{}, [&](Entity& e) { staying = &e; }, PrefabFrom::Resources);
    prefabs.Create("dino_1", Vec3{}, [&](Entity& e) { going = &e; }, PrefabFrom::Resources);
    // Without this the scene load below would destroy the entity itself, and the test could not
    // tell that from its scheduled removal.
    staying->DontDestroyOnLoad();
    prefabs.Unload(staying.get(), 2);
    prefabs.UnloadImmediate(going.get(), 1);
    // At 1.1 s the removal set for 1 s has run and the one set for 2 s has not. The later 1.5 s
    // brings the total to 2.6 s, well past the time when the second would have fired.
    h.Seconds(1.1);
    EXPECT_FALSE(going);
    EXPECT_TRUE(staying);
    App::MgrTool().Clear();  // scene loading does this
    h.LoadScene(R"({"entities":[]})", "next");
    h.Seconds(1.5);
    EXPECT_TRUE(staying);  // persistent, and its removal was cancelled
}

TEST_F(Prefabs, TheNumberGateOpensUnderTheUIRootWithItsAction) {
    // With no UIRoot in the scene there is nowhere to put the view, so the call returns null and
    // logs the reason.
    EXPECT_EQ(App::MgrPrefab().CreateNumLockView([] {}), nullptr);
    EXPECT_TRUE(h.LogContains("UIRoot"));
    h.LoadScene(R"({"entities":[{"id":1,"name":"UI Root","layer":"UI","components":[{"type":"UIRoot"}]}]})");
    int passed = 0;
    Entity* view = App::MgrPrefab().CreateNumLockView([&] { ++passed; });
    ASSERT_NE(view, nullptr);
    Entity* root = Scene::Get().Find("UI Root");
    EXPECT_EQ(view->parent(), root);
    // The layer has to reach the children as well as the view, which is why "Close" is checked
    // too.
    EXPECT_EQ(view->layer, root->layer);
    EXPECT_EQ(view->FindChild("Close")->layer, root->layer);
    EXPECT_TRUE(Near(view->transform().localPosition(), {0, 0, 0}));
    EXPECT_TRUE(Near(view->transform().localScale(), {1, 1, 1}));
    auto* gate = view->GetComponent<GateProbe>();
    ASSERT_NE(gate, nullptr);
    // Init has to run before the first Start, so that a gate can count on having its action when
    // it starts.
    EXPECT_TRUE(gate->initBeforeStart);
    ASSERT_TRUE(gate->handle);
    // Calling the stored action raises the local counter, which proves it is the one handed to
    // CreateNumLockView.
    gate->handle();
    EXPECT_EQ(passed, 1);
}

TEST(BundleNames, TemplateNamesBecomeFileNames) {
    // Characters are escaped as in a URL form but without the percent sign: "/" becomes 2F, "%"
    // becomes 25 and a space becomes "+". Letters, digits, "-" and "_" stay as they are.
    const std::pair<const char*, const char*> cases[] = {
        {"bus-1", "bus-1"}, {"dino_3", "dino_3"}, {"stationview", "stationview"},
        {"Lock/NumLockView", "Lock2FNumLockView"}, {"Area Paint", "Area+Paint"}, {"a%b", "a25b"},
    };
    for (auto [name, bundle] : cases) EXPECT_EQ(MgrPrefab::BundleNameOf(name), bundle) << name;
}

TEST_F(Prefabs, ResourceRootsNameTheirFolders) {
    MgrResource& res = App::MgrResource();
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<const Document>>(res.Load("dino_1", ResourceRoot::PrefabRoot)));
    EXPECT_TRUE(std::holds_alternative<std::shared_ptr<const Document>>(res.Load("Prefabs/dino_1", ResourceRoot::Root)));
    // The same name under another root looks in another folder and finds nothing. The untyped Load
    // reports that as monostate, while the typed one returns null.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(res.Load("dino_1", ResourceRoot::AudioRoot)));
    EXPECT_TRUE(std::holds_alternative<std::monostate>(res.Load("dino_1", static_cast<ResourceRoot>(9))));
    EXPECT_EQ(res.Load<const Document>("dino_1", static_cast<ResourceRoot>(9)), nullptr);
    EXPECT_NE(res.Load<const Document>("bus-1", ResourceRoot::PrefabRoot), nullptr);
    // A name that climbs out of its root with ".." gives null.
    EXPECT_EQ(res.Load<const Document>("../resources/App", ResourceRoot::PrefabRoot), nullptr);
}

}  // namespace
}  // namespace sr
