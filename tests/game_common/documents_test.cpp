// The designer fields of these components as scenes and templates write them.
#include "CommonFixture.h"
#include "game/common/FingerTipClick.h"
#include "game/common/ParticleDepth.h"
#include "game/common/VisibleRange.h"
#include "game/common/Visible_Event.h"

namespace sr::test {
namespace {

using Documents = CommonTest;

TEST_F(Documents, EveryDesignerFieldLoadsByItsName) {
    // Spawn returns only the entities without a parent. Ids 2 and 3 sit under 1, and 6 sits under
    // 4, which leaves 1, 4 and 5. Entity 4 refers to 5 before 5 is listed, so references must not
    // depend on the order in the document.
    auto made = h.Spawn(R"({ "entities": [
      { "id": 1, "name": "hint", "components": [
        { "type": "FingerTipClick", "fingerguiding": {"ref": 2}, "finger": {"ref": 2}, "fingerPoint": {"ref": 2},
          "circular1": {"ref": 2}, "circular2": {"ref": 2}, "mask": {"ref": 3} } ] },
      { "id": 2, "parent": 1, "name": "finger" },
      { "id": 3, "parent": 1, "name": "mask" },
      { "id": 4, "name": "sparkles", "components": [
        { "type": "Visible_Event", "_VisibleType": "BoneAni", "_Visible": {"ref": 5}, "_Go": {"ref": 4} },
        { "type": "ParticleDepth" } ] },
      { "id": 5, "name": "watched" },
      { "id": 6, "name": "box", "parent": 4, "components": [ { "type": "VisibleRange", "_Target": {"ref": 4} } ] }
    ] })");
    ASSERT_EQ(made.size(), 3u);  // the roots
    // Fields that are not read back below, such as finger and _Go, are covered only by this check
    // for logged errors.
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0);
    auto find = [](const char* name) { return Scene::Get().FindIncludingInactive(name); };
    auto* tip = find("hint")->GetComponent<FingerTipClick>();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->circular2.get(), find("finger"));
    // The mask points at a different entity from the five finger fields, so a mix-up between them
    // would show.
    EXPECT_EQ(tip->mask.get(), find("mask"));
    auto* v = find("sparkles")->GetComponent<Visible_Event>();
    ASSERT_NE(v, nullptr);
    // The document writes the enum value by its name, not its number.
    EXPECT_EQ(v->_VisibleType, Visible_Event::VisibleType::BoneAni);
    EXPECT_EQ(v->_Visible.get(), find("watched"));
    EXPECT_NE(find("sparkles")->GetComponent<ParticleDepth>(), nullptr);
    EXPECT_EQ(find("box")->GetComponent<VisibleRange>()->_Target.get(), find("sparkles"));
}

TEST_F(Documents, RunTimeStateCannotBeSetFromData) {
    // The field exists for use while running and is not one a document may fill, so the log must
    // name it when data tries.
    h.Spawn(R"({ "entities": [ { "name": "box", "components": [ { "type": "VisibleRange", "m_StartName": "x" } ] } ] })");
    EXPECT_TRUE(h.LogContains("m_StartName"));
}

}  // namespace
}  // namespace sr::test
