#include <gtest/gtest.h>

#include <string>

#include "engine/core/Json.h"
#include "engine/core/Value.h"

namespace sr::test {
namespace {

// Objects large enough to find their members through an index answer as a scan would, whatever
// was done to them: parsed with a repeated key, copied, edited through their member list.
TEST(Values, LargeObjectsFindTheirMembersAsAScanWould) {
    Value v;
    ASSERT_TRUE(ParseJson(R"({"k0": 0, "dup": "first", "dup": "second"})", v));
    for (int i = 1; i < 100; ++i) v["k" + std::to_string(i)] = i;
    EXPECT_EQ(v["dup"].AsString(), "first");
    EXPECT_EQ(v.Size(), 102u);
    EXPECT_EQ(v.AsMembers()[3].key, "k1") << "members keep their order";
    for (int i = 0; i < 100; ++i) ASSERT_EQ(v["k" + std::to_string(i)].AsInt(), i);
    EXPECT_EQ(v.Size(), 102u) << "looking up never adds an existing key again";

    Value copy = v;
    copy["k5"] = "changed";
    copy["new"] = true;
    EXPECT_EQ(v["k5"].AsInt(), 5);
    EXPECT_EQ(v.Find("new"), nullptr);
    EXPECT_EQ(copy["k5"].AsString(), "changed");

    Value::Members& m = v.AsMembers();
    m.erase(m.begin());                      // k0 gone: the member list shifted under the index
    m[0].key = "renamed";                    // was "dup"
    m.push_back({"pushed", Value(7)});
    EXPECT_EQ(v.Find("k0"), nullptr);
    EXPECT_EQ(v["renamed"].AsString(), "first");
    EXPECT_EQ(v["dup"].AsString(), "second");
    EXPECT_EQ(v["pushed"].AsInt(), 7);
    EXPECT_EQ(v["k99"].AsInt(), 99);
    EXPECT_EQ(v.Size(), 102u);

    Value moved = std::move(copy);
    EXPECT_EQ(moved["k50"].AsInt(), 50);
    moved = Value("a string now");
    EXPECT_EQ(moved.Find("k50"), nullptr);
    moved["x"] = 1;
    EXPECT_EQ(moved.Size(), 1u);
}

}  // namespace
}  // namespace sr::test
