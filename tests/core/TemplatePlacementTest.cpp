// Documents that place templates: scoped ids, overrides, paths into instances, nesting,
// the road, and the one line a bad entry gives.
#include <gtest/gtest.h>

#include <optional>

#include "EngineHarness.h"
#include "Probe.h"
#include "TemplateFolder.h"
#include "engine/core/Document.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"
#include "engine/core/Surface.h"

namespace sr::test {

// Level ground at `height` between x 0 and `length` (world), for "onRoad".
class FlatGround : public Component, public Surface {
public:
    // The ground spans x from 0 to length, both ends included.
    float height = 0, length = 100;
    void Reflect(Fields& f) override {
        f("height", height);
        f("length", length);
    }
    // Takes x as a world coordinate and ignores the entity's own transform, so moving the entity
    // does not move the ground. Outside the span there is no surface at all, which is not the same
    // as height 0.
    std::optional<float> SurfaceTop(float x) override {
        if (x < 0 || x > length) return std::nullopt;
        return height;
    }
};
SR_COMPONENT(FlatGround);

namespace {

using Templates = TemplateFolder;

// A sign post: its root points at its child, the child back at the root (ids 1 and 2 in
// every instance).
constexpr const char* kPost = R"({"entities":[
  {"id":1,"name":"Post","components":[{"type":"Probe","label":"post","other":{"ref":2},"weights":[1]}]},
  {"id":2,"parent":1,"name":"Sign","transform":{"position":[0,2,0]},
   "components":[{"type":"Probe","label":"sign","other":{"ref":1}}]}]})";

// The pair numbers its entries 1 to 3 while each post inside it uses 1 and 2, so the references
// only come out right if ids are scoped to their document. Call it before spawning anything that
// places these templates.
void AddKit(Templates& t) {
    t.Add("Kit/post", kPost);
    // Two posts under one root, the second retuned; the root refers into the first.
    t.Add("Kit/pair", R"({"entities":[
      {"id":1,"name":"Pair","components":[{"type":"Probe","label":"pair","other":{"ref":"Left/Sign"}}]},
      {"id":2,"parent":1,"template":"Kit/post","name":"Left"},
      {"id":3,"parent":1,"template":"Kit/post","name":"Right","at":{"x":4},"set":{"Probe.label":"right"}}]})");
}

// The scene's own ids 1 and 2 clash with those inside the posts on purpose.
TEST(TemplatePlacement, InstancesKeepTheirOwnIdsReferencesAndOverrides) {
    EngineHarness h;
    Templates t;
    AddKit(t);
    auto roots = h.Spawn(R"({"entities":[
      {"id":1,"template":"Kit/post","name":"A","at":{"x":10,"y":1}},
      {"id":2,"template":"Kit/post","name":"B","at":{"x":20},"scale":[2,2,1],"set":{"Probe.weights":[3,4]}},
      {"id":3,"name":"Reader","components":[{"type":"Probe","label":"reader","other":{"ref":"B/Sign"},"peer":{"ref":1}}]}]})",
                         "meadow.json");
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0) << h.log().back().text;
    ASSERT_EQ(roots.size(), 3u);
    Entity* a = Scene::Get().Find("A");
    Entity* b = Scene::Get().Find("B");
    ASSERT_TRUE(a && b);
    // The z that "at" leaves out is 0.
    EXPECT_EQ(a->transform().position(), (Vec3{10, 1, 0}));
    EXPECT_EQ(b->transform().localScale(), (Vec3{2, 2, 1}));
    Entity* aSign = a->FindChild("Sign");
    Entity* bSign = b->FindChild("Sign");
    // Each instance's references stay inside it.
    EXPECT_EQ(a->GetComponent<Probe>()->other.get(), aSign);
    // Id 1 inside the post means the post's root, here B, and not the scene's entry 1, which is A.
    EXPECT_EQ(bSign->GetComponent<Probe>()->other.get(), b);
    EXPECT_EQ(a->GetComponent<Probe>()->weights, (std::vector<float>{1}));
    // An override replaces the whole list: [1] becomes [3,4], not [1,3,4].
    EXPECT_EQ(b->GetComponent<Probe>()->weights, (std::vector<float>{3, 4}));
    // The scene reaches into an instance by path, and its ids name the placed roots.
    auto* reader = Scene::Get().Find("Reader")->GetComponent<Probe>();
    EXPECT_EQ(reader->other.get(), bSign);
    // The reference names an entity by id, but the field is a Ref to a Probe, so it gets the Probe
    // on that entity.
    EXPECT_EQ(reader->peer.get(), a->GetComponent<Probe>());
    // EntityPath gives the same text that a "ref" uses to reach the entity.
    EXPECT_EQ(EntityPath(*bSign), "B/Sign");
    EXPECT_EQ(EntityPath(*b), "B");
    EXPECT_EQ(EntityPath(*Scene::Get().Find("Reader")), "Reader");
}

TEST(TemplatePlacement, TemplatesPlaceTemplates) {
    EngineHarness h;
    Templates t;
    AddKit(t);
    // The entry renames the pair's root to "Twins"; the template's inner reference "Left/Sign"
    // must still resolve, as it does not mention the root's name.
    h.Spawn(R"({"entities":[{"template":"Kit/pair","name":"Twins"},
      {"name":"Reader","components":[{"type":"Probe","other":{"ref":"Twins/Right/Sign"}}]}]})");
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0) << h.log().back().text;
    Entity* twins = Scene::Get().Find("Twins");
    ASSERT_NE(twins, nullptr);
    Entity* left = twins->FindChild("Left");
    Entity* right = twins->FindChild("Right");
    ASSERT_TRUE(left && right);
    EXPECT_EQ(twins->GetComponent<Probe>()->other.get(), left->FindChild("Sign"));
    // The override belongs to the second post alone, so the first keeps the label from the
    // template.
    EXPECT_EQ(right->GetComponent<Probe>()->label, "right");
    EXPECT_EQ(left->GetComponent<Probe>()->label, "post");
    // "at" is relative to the parent entry.
    EXPECT_EQ(right->transform().localPosition(), (Vec3{4, 0, 0}));
    // The path crosses two levels of placement: the pair in the scene, then the post in the pair.
    EXPECT_EQ(Scene::Get().Find("Reader")->GetComponent<Probe>()->other.get(), right->FindChild("Sign"));
    EXPECT_EQ(EntityPath(*right->FindChild("Sign")), "Twins/Right/Sign");
}

TEST(TemplatePlacement, OnRoadStandsOnTheSurfaceAtThatX) {
    EngineHarness h;
    Templates t;
    AddKit(t);
    // The ground is read before anything wakes, and may come after what stands on it.
    h.Spawn(R"({"entities":[
      {"template":"Kit/post","name":"OnTop","at":{"x":30,"onRoad":true}},
      {"template":"Kit/post","name":"Lifted","at":{"x":40,"y":0.5,"onRoad":true}},
      {"name":"Ground","transform":{"position":[0,0,0]},"components":[{"type":"FlatGround","height":2.5}]}]})");
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0) << h.log().back().text;
    // With onRoad, y is an offset from the surface. None is given here, so the post stands at 0 +
    // 2.5.
    EXPECT_EQ(Scene::Get().Find("OnTop")->transform().position(), (Vec3{30, 2.5f, 0}));
    // 0.5 above the surface at 2.5 gives 3.
    EXPECT_EQ(Scene::Get().Find("Lifted")->transform().position(), (Vec3{40, 3, 0}));
}

struct BadEntry {
    const char* name;
    const char* entry;     // placed before a plain "survivor"
    const char* who;       // how the line names the entry
    const char* message;   // in the one error line, beside the document and the entry
    const char* gone;      // the entity that must not be there ("" when the entry stays)
};

class BadEntries : public ::testing::TestWithParam<BadEntry> {};

// A bad entry must neither stop the rest of the document nor be reported twice, for instance once
// by the template's loader and once by the entry that places it.
TEST_P(BadEntries, GiveOneLineNamingDocumentEntryAndFieldAndTheRestLoads) {
    EngineHarness h;
    Templates t;
    AddKit(t);
    // Together with loop_b this is a cycle of two, each with a named entity beside the placement.
    t.Add("Kit/loop_a", R"({"entities":[{"name":"LoopA"},{"template":"Kit/loop_b","parent":null}]})");
    t.Add("Kit/loop_b", R"({"entities":[{"name":"LoopB"},{"template":"Kit/loop_a"}]})");
    t.Add("Kit/self", R"({"entities":[{"name":"Self"},{"template":"Kit/self","name":"Again"}]})");
    // The trailing comma makes this invalid JSON, so the template exists but cannot be parsed.
    t.Add("Kit/broken", R"({"entities":[{"name":"x",}]})");
    // The tested entry goes first, which is why the expected lines say "entry 1".
    const std::string json = std::string(R"({"entities":[)") + GetParam().entry +
                             R"(,{"name":"survivor","components":[{"type":"Probe"}]}]})";
    auto doc = Document::Parse(json, "levels/bad.json");
    ASSERT_NE(doc, nullptr);
    // Taken after parsing, so only lines logged by Instantiate are judged; the templates
    // themselves are read during that call.
    const size_t before = h.log().size();
    int errors = 0;
    InstantiateOptions o;
    o.errors = &errors;
    Instantiate(*doc, o);
    std::vector<std::string> lines;
    // Warnings are collected as well as errors, so an extra warning beside the expected line also
    // fails the test.
    for (size_t i = before; i < h.log().size(); ++i)
        if (h.log()[i].level >= LogLevel::Warning) lines.push_back(h.log()[i].text);
    ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "no line" : lines[0] + " | " + lines.back());
    EXPECT_NE(lines[0].find("levels/bad.json"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(GetParam().who), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find(GetParam().message), std::string::npos) << lines[0];
    // At least one, not exactly one: the test fixes the number of log lines but not how the errors
    // are counted.
    EXPECT_GE(errors, 1);
    EXPECT_NE(Scene::Get().Find("survivor"), nullptr);
    if (*GetParam().gone) {
        // Inactive entities are searched too, so a half-built entity left behind switched off
        // would be found.
        EXPECT_EQ(Scene::Get().FindIncludingInactive(GetParam().gone), nullptr);
    }
}

// A bad override, key or position drops the whole entry. A cycle drops only the placement that
// closes it, so "Outer" stays, and a path that leads nowhere leaves its entity in place. The
// lambda at the end turns each case's name into the test's name, so names must be unique and made
// of characters GoogleTest accepts.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadEntries,
    ::testing::Values(
        BadEntry{"UnknownTemplate", R"({"template":"Kit/nope","name":"Gone"})", "entry 1 'Gone'", "no usable template 'Kit/nope'", "Gone"},
        BadEntry{"DamagedTemplate", R"({"template":"Kit/broken","name":"Gone"})", "entry 1 'Gone'", "'Kit/broken' (it is damaged", "Gone"},
        BadEntry{"OverrideOfAMissingField", R"({"template":"Kit/post","name":"Gone","set":{"Probe.lable":"x"}})", "entry 1 'Gone'",
                 "set 'Probe.lable': unknown field 'lable'", "Gone"},
        BadEntry{"OverrideOfTheWrongType", R"({"template":"Kit/post","name":"Gone","set":{"Probe.label":3}})", "entry 1 'Gone'",
                 "set 'Probe.label': field 'label' expects a string", "Gone"},
        BadEntry{"OverrideOfRunTimeState", R"({"template":"Kit/post","name":"Gone","set":{"Probe.counter":3}})", "entry 1 'Gone'",
                 "set 'Probe.counter': field 'counter' is run-time state", "Gone"},
        BadEntry{"OverrideOfAComponentItLacks", R"({"template":"Kit/post","name":"Gone","set":{"FlatGround.height":1}})", "entry 1 'Gone'",
                 "set 'FlatGround.height': names a component FlatGround", "Gone"},
        BadEntry{"OverrideOfAChildItLacks", R"({"template":"Kit/pair","name":"Gone","set":{"Sign/Probe.label":"x"}})", "entry 1 'Gone'",
                 "set 'Sign/Probe.label': names a child 'Sign'", "Gone"},
        BadEntry{"UnknownKey", R"({"template":"Kit/post","name":"Gone","sett":{}})", "entry 1 'Gone'", "unknown field 'sett'", "Gone"},
        BadEntry{"BadAt", R"({"template":"Kit/post","name":"Gone","at":{"x":"far"}})", "entry 1 'Gone'", "field 'at.x' expects a number",
                 "Gone"},
        BadEntry{"NoRoadThere", R"({"template":"Kit/post","name":"Gone","at":{"x":5,"onRoad":true}})", "entry 1 'Gone'",
                 "field 'at.onRoad': there is no road", "Gone"},
        BadEntry{"TemplateIncludingItself", R"({"template":"Kit/self","name":"Outer"})", "entry 1 'Outer'", "makes a cycle (Kit/self -> Kit/self)",
                 "Again"},
        BadEntry{"CycleOfTwo", R"({"template":"Kit/loop_a","name":"Outer"})", "entry 1 'Outer'",
                 "makes a cycle (Kit/loop_a -> Kit/loop_b -> Kit/loop_a)", ""},
        BadEntry{"PathLeadingNowhere", R"({"name":"Reader","components":[{"type":"Probe","other":{"ref":"Nobody/Sign"}}]})", "entity 'Reader'",
                 "field 'other' refers to a path 'Nobody/Sign' that leads nowhere", ""},
        BadEntry{"PathPastTheInstance", R"({"name":"Reader","components":[{"type":"Probe","other":{"ref":"survivor/Sign"}}]})", "entity 'Reader'",
                 "refers to a path 'survivor/Sign' that leads nowhere", ""}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(TemplatePlacement, TemplatesThatMultiplyStopAtALimitWithOneLine) {
    EngineHarness h;
    Templates t;
    // Each level places ten of the next: a million entities if nothing stopped it.
    std::string ten;
    // Ten placements of one template, with % standing in for the level number. The comma goes
    // before each entry but the first, as JSON allows none at the end.
    for (int i = 0; i < 10; ++i) ten += std::string(i ? "," : "") + R"({"template":"Kit/L%"})";
    for (int level = 1; level <= 6; ++level) {
        std::string entries = ten;
        // Puts the number of the next level in place of each %: for level 1 all ten entries name
        // "Kit/L2". It ends because the digits put in contain no %.
        for (size_t at; (at = entries.find('%')) != std::string::npos;) entries.replace(at, 1, std::to_string(level + 1));
        // Level 6 is a plain leaf and places nothing, so the templates form no cycle and only the
        // limit on size can stop them.
        t.Add("Kit/L" + std::to_string(level), level == 6 ? R"({"entities":[{"name":"leaf"}]})"
                                                           : R"({"entities":[)" + entries + "]}");
    }
    h.Spawn(R"({"entities":[{"template":"Kit/L1","name":"Tree"},{"name":"survivor"}]})");
    // The limit is reported once, however many placements it leaves out.
    EXPECT_EQ(h.CountLog(LogLevel::Error), 1);
    EXPECT_TRUE(h.LogContains("this one and any further are left out"));
    // An ordinary entry after the oversized one is still created.
    EXPECT_NE(Scene::Get().Find("survivor"), nullptr);
    // A loose bound: it shows that growth was cut short without tying the test to the exact limit.
    EXPECT_LT(Scene::Get().entityCount(), 60000u);
}

TEST(TemplatePlacement, ACopyOfAnInstanceIsAPlainCopy) {
    EngineHarness h;
    Templates t;
    AddKit(t);
    h.Spawn(R"({"entities":[{"template":"Kit/post","name":"A"}]})");
    // This overload copies a living entity and not a document, so the copy's references have to be
    // redirected without any ids from a template entry.
    Entity* copy = Instantiate(*Scene::Get().Find("A"));
    ASSERT_NE(copy, nullptr);
    // The copy points at its own sign and not at the one under A.
    EXPECT_EQ(copy->GetComponent<Probe>()->other.get(), copy->FindChild("Sign"));
}

}  // namespace
}  // namespace sr::test
