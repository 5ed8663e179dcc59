// Documents from outside (settings, scenes, templates, input lines) cannot crash the game by
// nesting or by numbers out of range: they are refused or clamped with a clear message.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>

#include "EngineHarness.h"
#include "engine/core/Document.h"
#include "engine/core/Json.h"
#include "engine/core/Scene.h"
#include "engine/render/ParticleSystem.h"

namespace sr {
namespace {

TEST(HostileJson, DeepNestingIsRefusedWithoutRecursion) {
    // A parser using a stack frame per bracket would run out of stack here, so depth has to be
    // counted and refused on the way down.
    const std::string million(1'000'000, '[');
    Value v;
    std::string error;
    EXPECT_FALSE(ParseJson(million, v, &error));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
    EXPECT_TRUE(v.IsNull());

    // Balanced brackets, "[[]]" for a depth of 2, leave depth as the sole ground for refusal: the
    // limit itself passes and one level more fails.
    auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
    EXPECT_TRUE(ParseJson(nested(kMaxJsonDepth), v, &error)) << error;
    EXPECT_FALSE(ParseJson(nested(kMaxJsonDepth + 1), v, &error));
    // The objects are never closed, yet the message must be about depth, which shows that the
    // parser stops at the limit and does not go on to the missing ends.
    std::string objects;
    for (size_t i = 0; i < 100000; ++i) objects += "{\"a\":";
    EXPECT_FALSE(ParseJson(objects + "1", v, &error));
    EXPECT_NE(error.find("nested deeper than"), std::string::npos) << error;
}

TEST(HostileJson, HugeNumbersNeverWrap) {
    Value v;
    // The first number is 2^64 - 1, which would turn into -1 if forced into an int64; the second
    // is the largest int64 and must stay exact. As a double the first is about 1.845e19, hence the
    // check against 1.8e19.
    ASSERT_TRUE(ParseJson("[18446744073709551615, 9223372036854775807, 1e300, -1e300]", v));
    EXPECT_FALSE(v.AsArray()[0].IsInt()) << "beyond int64 it is a double, not a wrapped negative";
    EXPECT_GT(v.AsArray()[0].AsDouble(), 1.8e19);
    EXPECT_EQ(v.AsArray()[1].AsInt(), INT64_MAX);
    EXPECT_EQ(v.AsArray()[2].AsInt(), INT64_MAX) << "saturates";
    EXPECT_EQ(v.AsArray()[3].AsInt(), INT64_MIN);
    // C++ leaves the conversion of NaN to an integer undefined, so AsInt has to pick a result
    // itself.
    EXPECT_EQ(Value(std::nan("")).AsInt(), 0);
}

// A refused case expects the default of its field, which shows that the bad value was dropped and
// not clamped to the nearest limit.
struct FieldCase {
    const char* fields;      // JSON members for a ParticleSystem
    int maxParticles;        // what the int field ends as (default 1000)
    float duration;          // what the float field ends as (default 5)
    bool refused;
};

// The harness is a base class, so each case boots an engine before its body runs and reads the log
// through its own LogContains.
class OutOfRangeFields : public EngineHarness, public ::testing::TestWithParam<FieldCase> {};

TEST_P(OutOfRangeFields, AreRefusedWithAMessageAndTheFieldKeepsItsValue) {
    const FieldCase& c = GetParam();
    // The members are spliced in after "type", so a case holds bare JSON members without braces or
    // a leading comma.
    std::string json = std::string(R"({"entities":[{"id":1,"name":"p","components":[{"type":"ParticleSystem",)") +
                       c.fields + "}]}]}";
    int errors = 0;
    auto doc = Document::Parse(json, "hostile.json");
    ASSERT_NE(doc, nullptr);
    InstantiateOptions o;
    // Instantiate reports through this pointer; the count must outlive the call.
    o.errors = &errors;
    auto roots = Instantiate(*doc, o);
    ASSERT_EQ(roots.size(), 1u);
    auto* ps = roots[0]->GetComponent<ParticleSystem>();
    ASSERT_NE(ps, nullptr);
    EXPECT_EQ(ps->maxParticles, c.maxParticles) << c.fields;
    EXPECT_FLOAT_EQ(ps->duration, c.duration) << c.fields;
    // This works both ways: an accepted case must also leave the count at 0.
    EXPECT_EQ(errors > 0, c.refused) << c.fields;
    if (c.refused) {
        EXPECT_TRUE(LogContains("out of range") || LogContains("expects")) << c.fields;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, OutOfRangeFields,
    ::testing::Values(FieldCase{R"("maxParticles": 12, "duration": 2.5)", 12, 2.5f, false},
                      FieldCase{R"("maxParticles": 3.0)", 3, 5, false},
                      FieldCase{R"("maxParticles": 100000000000)", 1000, 5, true},
                      FieldCase{R"("maxParticles": -100000000000)", 1000, 5, true},
                      FieldCase{R"("maxParticles": 1e300)", 1000, 5, true},
                      FieldCase{R"("maxParticles": 18446744073709551615)", 1000, 5, true},
                      FieldCase{R"("duration": 1e300)", 1000, 5, true},
                      FieldCase{R"("duration": -1e39)", 1000, 5, true},
                      FieldCase{R"("simulationSpace": 100000000000)", 1000, 5, true}),
    [](const auto& info) { return "case" + std::to_string(info.index); });

TEST(HostileDocuments, AbsurdLayersIdsAndReferencesAreRefused) {
    EngineHarness h;
    int errors = 0;
    InstantiateOptions o;
    o.errors = &errors;
    auto doc = Document::Parse(R"({"entities":[
        {"id":1,"name":"a","layer":1e300},
        {"id":2,"name":"b","layer":99},
        {"id":3,"name":"c","parent":1e300},
        {"id":1e300,"name":"d"}]})", "ids.json");
    ASSERT_NE(doc, nullptr);
    auto roots = Instantiate(*doc, o);
    // Entity c is among the four roots because its refused parent leaves it without one; a bad
    // value costs the field, not the entity.
    EXPECT_EQ(roots.size(), 4u);
    for (Entity* e : roots) EXPECT_GE(e->layer, 0);
    EXPECT_GE(errors, 2);
}

TEST(HostileDocuments, AnEntityChainTooDeepIsCutWithAClearError) {
    EngineHarness h;
    std::string json = R"({"entities":[)";
    const int chain = 500;
    // Each entity names the one before it as its parent, so entity 500 would sit 500 levels deep;
    // the first has none and is the natural root.
    for (int i = 1; i <= chain; ++i) {
        if (i > 1) json += ",";
        json += "{\"id\":" + std::to_string(i) + ",\"name\":\"e" + std::to_string(i) + "\"";
        if (i > 1) json += ",\"parent\":" + std::to_string(i - 1);
        json += "}";
    }
    json += "]}";
    auto doc = Document::Parse(json, "chain.json");
    ASSERT_NE(doc, nullptr);
    auto roots = Instantiate(*doc);
    // Uncut, the chain would have a single root; more than one shows that the part beyond the
    // limit was kept as separate trees.
    EXPECT_GT(roots.size(), 1u);
    EXPECT_TRUE(h.LogContains("nested deeper than"));
    for (Entity* r : roots) Scene::Get().Destroy(r);
    h.Frames(2);  // the tear-down finishes
}

}  // namespace
}  // namespace sr
