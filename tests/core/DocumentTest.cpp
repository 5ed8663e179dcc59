/*
 * Checks how JSON becomes live entities: fields and references are filled in, copies are rewired,
 * bad data is reported while the rest still loads, and scenes change over frames. The tests feed
 * text through the harness or Document::Parse, or name a scene to Scene, then look at the
 * resulting entities and the log. Scene loads take effect in a later frame, so frames have to be
 * run before the outcome is read.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "EngineHarness.h"
#include "Probe.h"
#include "engine/core/Document.h"
#include "engine/core/Scene.h"

namespace sr::test {
namespace {

// Entity 1 refers to entity 2, which comes later in the list, and 2 refers back to 1, so the
// references can't be resolved until both exist. The same ref 2 fills two kinds of field: other
// takes the entity, peer the Probe on it. The child starts inactive.
constexpr const char* kTemplate = R"({"entities":[
  {"id":1,"name":"root","tag":"Bus","layer":"UI","transform":{"position":[1,2,0]},
   "components":[{"type":"Probe","label":"root","other":{"ref":2},"peer":{"ref":2},"weights":[0.5,1.5]}]},
  {"id":2,"parent":1,"name":"child","active":false,
   "components":[{"type":"Probe","label":"child","other":{"ref":1}}]}
]})";

TEST(Documents, InstantiateBuildsTheTreeWithFieldsAndInternalReferences) {
    EngineHarness h;
    auto roots = h.Spawn(kTemplate);
    // The child has a parent, so it isn't among the returned roots.
    ASSERT_EQ(roots.size(), 1u);
    Entity* root = roots[0];
    EXPECT_EQ(root->tag, "Bus");
    EXPECT_EQ(root->layer, LayerFromName("UI"));
    EXPECT_EQ(root->transform().position(), (Vec3{1, 2, 0}));
    Entity* child = root->FindChild("child");
    ASSERT_NE(child, nullptr);
    EXPECT_FALSE(child->activeSelf());
    auto* p = root->GetComponent<Probe>();
    EXPECT_EQ(p->other.get(), child);
    EXPECT_EQ(p->peer.get(), child->GetComponent<Probe>());
    EXPECT_EQ(p->weights, (std::vector<float>{0.5f, 1.5f}));
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0);
}

TEST(Documents, ACopyRepointsInternalReferencesAndKeepsExternalOnes) {
    EngineHarness h;
    Entity* outside = Entity::Create("outside");
    Entity* root = h.Spawn(kTemplate)[0];
    // Changes made after loading show that the copy is taken from the live entities and not from
    // the document, where the label is still root and the child points at entity 1.
    root->GetComponent<Probe>()->label = "changed";
    root->FindChild("child")->GetComponent<Probe>()->other = outside;

    Entity* copy = Instantiate(*root);
    ASSERT_NE(copy, nullptr);
    ASSERT_NE(copy, root);
    Entity* copyChild = copy->FindChild("child");
    auto* cp = copy->GetComponent<Probe>();
    EXPECT_EQ(cp->label, "changed");
    EXPECT_EQ(cp->other.get(), copyChild);                           // internal: the copy's own child
    EXPECT_EQ(cp->peer.get(), copyChild->GetComponent<Probe>());
    EXPECT_EQ(copyChild->GetComponent<Probe>()->other.get(), outside);  // external: unchanged
    EXPECT_EQ(copy->transform().localPosition(), root->transform().localPosition());
}

// One bad document and a piece of the log text it must cause. The name becomes the suffix of the
// test's name, so it has to be unique and made of letters, digits and underscores.
struct LoaderCase {
    const char* name;
    const char* json;
    const char* message;
};

class LoaderErrors : public ::testing::TestWithParam<LoaderCase> {};

TEST_P(LoaderErrors, NameTheFileEntityAndFieldAndLoadTheRest) {
    EngineHarness h;
    // Parsing succeeds in these cases because the JSON itself is well formed; the mistakes come to
    // light when Instantiate matches it against entities and component fields. The file name given
    // here is what the log must quote.
    auto doc = Document::Parse(GetParam().json, "levels/test.json");
    ASSERT_NE(doc, nullptr);
    int errors = 0;
    InstantiateOptions o;
    o.errors = &errors;
    auto roots = Instantiate(*doc, o);
    EXPECT_GE(errors, 1);
    EXPECT_TRUE(h.LogContains(GetParam().message)) << h.log().back().text;
    EXPECT_TRUE(h.LogContains("levels/test.json"));
    EXPECT_NE(Scene::Get().Find("survivor"), nullptr);  // the rest still loads
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LoaderErrors,
    ::testing::Values(
        LoaderCase{"UnknownType", R"({"entities":[{"id":1,"name":"survivor","components":[{"type":"Nope"}]}]})",
                   "entity 'survivor': unknown component type 'Nope'"},
        LoaderCase{"UnknownField",
                   R"({"entities":[{"id":1,"name":"survivor","components":[{"type":"Probe","lable":"x"}]}]})",
                   "component 'Probe': unknown field 'lable'"},
        LoaderCase{"WrongType",
                   R"({"entities":[{"id":1,"name":"survivor","components":[{"type":"Probe","label":3}]}]})",
                   "field 'label' expects a string, got integer"},
        LoaderCase{"Dangling",
                   R"({"entities":[{"id":1,"name":"survivor","components":[{"type":"Probe","other":{"ref":9}}]}]})",
                   "field 'other' refers to a missing entity id 9"},
        LoaderCase{"StateFromData",
                   R"({"entities":[{"id":1,"name":"survivor","components":[{"type":"Probe","counter":3}]}]})",
                   "field 'counter' is run-time state"},
        LoaderCase{"BadParent", R"({"entities":[{"id":1,"name":"survivor","parent":7}]})",
                   "parent id 7 does not exist"},
        LoaderCase{"MisspeltKey", R"({"entities":[{"id":1,"name":"survivor","parnet":7}]})",
                   "entity 'survivor': unknown field 'parnet'"},
        LoaderCase{"WrongKindOfFlag", R"({"entities":[{"id":1,"name":"survivor","active":"yes"}]})",
                   "entity 'survivor': field 'active' expects a boolean, got string"},
        LoaderCase{"ShortPosition", R"({"entities":[{"id":1,"name":"survivor","transform":{"position":[1]}}]})",
                   "field 'transform.position' expects 2 or 3 numbers"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Documents, MalformedJsonIsAClearErrorWithThePosition) {
    EngineHarness h;
    // The second comma in a row breaks the syntax, so there is no document at all, unlike the
    // cases above, which lose just the faulty part.
    EXPECT_EQ(Document::Parse("{\"entities\": [ {\"id\": 1,, } ]}", "broken.json"), nullptr);
    EXPECT_TRUE(h.LogContains("broken.json: line 1"));
}

TEST(Documents, MissingSceneIsLoggedAndTheOldSceneStays) {
    EngineHarness h;
    Entity::Create("old");
    auto load = Scene::Get().LoadScene("no-such-scene");
    h.Frame();
    // A failed load still counts as done, so code that waits on isDone doesn't hang; failed tells
    // the two outcomes apart.
    EXPECT_TRUE(load->isDone());
    EXPECT_TRUE(load->failed());
    EXPECT_NE(Scene::Get().Find("old"), nullptr);
    EXPECT_TRUE(h.LogContains("Scene 'no-such-scene' couldn't be loaded"));
}

TEST(Documents, SetOverridesApplyToEveryComponentOfThatType) {
    EngineHarness::Defaults();
    EngineOptions o = EngineHarness::Defaults();
    // The template sets this label to root, so the override has to win over the document's own
    // value.
    o.sets = {{"Probe.label", "from-command-line"}};
    EngineHarness h(o);
    Entity* root = h.Spawn(kTemplate)[0];
    EXPECT_EQ(root->GetComponent<Probe>()->label, "from-command-line");
}

}  // namespace
}  // namespace sr::test

namespace sr::test {
namespace {

// An async load spreads its work over frames: read, then the new scene made but inactive, then
// woken; the notification comes once, with the wake.
TEST(Documents, AsyncSceneLoadWaitsForActivationBuildsThenWakesAndRaisesTheNotificationOnce) {
    EngineHarness h;
    std::string dir = h.TempPath("scenes");
    std::filesystem::create_directories(dir);
    std::ofstream(dir + "/meadow.json") << R"({"entities":[{"id":1,"name":"meadow-root"}]})";
    // A scene name leads to a .json file in this directory, so meadow finds the file just written.
    Scene::Get().SetSceneDirectory(dir);
    std::vector<std::string> loaded;
    EngineHarness::Keep(Scene::Get().sceneLoaded().Connect([&](const std::string& n) { loaded.push_back(n); }));
    auto load = Scene::Get().LoadSceneAsync("meadow");
    // While this is false the load stops at progress 0.9, and nothing of the new scene exists
    // after the three frames below.
    load->allowSceneActivation = false;
    h.Frames(3);
    EXPECT_FALSE(load->isDone());
    EXPECT_FLOAT_EQ(load->progress(), 0.9f);
    EXPECT_EQ(Scene::Get().Find("meadow-root"), nullptr);
    load->allowSceneActivation = true;
    h.Frame();
    EXPECT_FALSE(load->isDone());
    // The entity exists but is inactive, so the search has to cover inactive ones as well.
    Entity* made = Scene::Get().FindIncludingInactive("meadow-root");
    ASSERT_NE(made, nullptr) << "the second frame makes the scene";
    EXPECT_FALSE(made->activeInHierarchy()) << "but does not wake it";
    EXPECT_TRUE(loaded.empty());
    h.Frame();
    EXPECT_TRUE(load->isDone());
    EXPECT_NE(Scene::Get().Find("meadow-root"), nullptr);
    EXPECT_EQ(loaded, (std::vector<std::string>{"meadow"}));
    EXPECT_EQ(h.TraceEvents("scene").size(), 1u);
}

}  // namespace
}  // namespace sr::test
