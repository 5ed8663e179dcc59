// The seven dinosaur rigs as built into the assets: they load cleanly, have every animation
// the game plays on a dinosaur, draw only sprites that exist, and loop without a jump.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>

#include "EngineHarness.h"
#include "engine/anim/AnimationState.h"
#include "engine/anim/Skeleton.h"
#include "engine/render/Atlas.h"

namespace sr::test {
namespace {

const char* const kDinoAnimations[] = {
    "chuxian", "dengdai", "changshijiandengdai1", "changshijiandengdai2", "likai", "tuodong",
    "chengkedaiji", "chengkedaiji2", "chengkechangshijiandengdai", "chengkechangshijiandengdai2", "chi",
    "kaiche", "kaiche2", "kaiche3", "kaichekaixin", "jinzhang", "chengkekaixin", "chaojikaixin",
    "dianjixiaoguo", "dazhaohu", "daiji1", "daiji3", "daji2", "dapengti", "zhujiaokaixin", "a", "jiao",
    "dengdaizhayan", "xiangshangkan", "zuoyoukan", "xipaizi", "xipaizizayan", "yaotouhuangnao",
    "yaotouhuangnaozayan"};

// Played looped by the game, so their last pose must be their first.
const char* const kLooped[] = {"dengdai", "likai", "tuodong", "chengkedaiji", "kaiche", "daiji1", "xipaizi"};

// The parameter is the dinosaur's number, 0 to 6, and completes the asset path in Load. The
// harness is a member, so it exists before Load runs and has captured whatever loading logs.
class DinoContent : public ::testing::TestWithParam<int> {
protected:
    // Clears the cache first so the rig is loaded anew. A copy kept from an earlier test could
    // come back without its load errors appearing in this test's log.
    std::shared_ptr<const SkeletonData> Load() {
        SkeletonData::ClearCache();
        return SkeletonData::Load("Animations/dino_" + std::to_string(GetParam()));
    }
    EngineHarness h;
};

TEST_P(DinoContent, LoadsCleanlyWithEveryAnimation) {
    auto d = Load();
    ASSERT_TRUE(d);
    // This check comes before the lookups below, so an error reported while loading shows up even
    // if every animation is found.
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0) << (h.log().empty() ? "" : h.log().front().text);
    for (const char* name : kDinoAnimations) {
        const Animation* a = d->FindAnimation(name);
        ASSERT_TRUE(a) << name;
        // A lower bound on length catches an animation that is present by name but has hardly any
        // timeline. The bones check then catches one that has a length but moves nothing.
        EXPECT_GT(a->duration, 0.2f) << name;
        EXPECT_FALSE(a->bones.empty()) << name;
    }
    // FindBone returns an index and a negative value when the name is unknown, so 0 is a valid
    // answer for the first bone.
    for (const char* bone : {"ground", "body", "head", "jaw", "eye", "eyelid", "arm", "tail", "leg_front", "leg_back"})
        EXPECT_GE(d->FindBone(bone), 0) << bone;
}

TEST_P(DinoContent, EverySpriteExistsAndTheEyesStartOpen) {
    auto d = Load();
    ASSERT_TRUE(d);
    for (const SlotData& s : d->slots)
        for (const AttachmentData& a : s.attachments) EXPECT_TRUE(Atlas::FindSprite(a.sprite)) << a.sprite;
    // No animation is applied to this skeleton, so its slots show the setup pose. The eyelid slot
    // must exist yet hold no attachment, while the eye slot must hold one.
    Skeleton sk(d);
    ASSERT_TRUE(sk.FindSlot("eyelid"));
    EXPECT_EQ(sk.FindSlot("eyelid")->current(), nullptr);
    EXPECT_NE(sk.FindSlot("eye")->current(), nullptr);
}

TEST_P(DinoContent, LoopsMeetThemselvesAtTheSeam) {
    auto d = Load();
    ASSERT_TRUE(d);
    for (const char* name : kLooped) {
        const Animation* a = d->FindAnimation(name);
        ASSERT_TRUE(a) << name;
        // Two skeletons share the same constant data but keep separate poses, so the first and
        // last moments of one animation can be held side by side and compared bone by bone at
        // equal indices.
        Skeleton start(d), end(d);
        start.Apply(*a, 0);
        end.Apply(*a, a->duration);
        // Skeleton::Apply is followed by an explicit world update here, because the comparison
        // below reads world rotations and positions rather than local ones.
        start.UpdateWorldTransform();
        end.UpdateWorldTransform();
        for (size_t b = 0; b < start.bones().size(); ++b) {
            const Bone& x = start.bones()[b];
            const Bone& y = end.bones()[b];
            // DeltaAngle takes the short way round, so 359.9 and 0.1 degrees differ by 0.2 and
            // pass, where plain subtraction would give 359.8.
            EXPECT_NEAR(std::fabs(DeltaAngle(x.worldRotation(), y.worldRotation())), 0, 0.5) << name << " " << x.data->name;
            EXPECT_NEAR(Vec2::Distance(x.worldPosition(), y.worldPosition()), 0, 0.005f) << name << " " << x.data->name;
        }
    }
}

TEST_P(DinoContent, AppearingPopsFromSmallToFullSize) {
    auto d = Load();
    ASSERT_TRUE(d);
    AnimationState state(d);
    Skeleton sk(d);
    state.SetAnimation(0, "chuxian", false);
    // A zero step followed by Apply poses the very first moment of the animation, which is where
    // the figure must still be under half size.
    state.Update(0);
    state.Apply(sk);
    EXPECT_LT(sk.FindBone("ground")->local.scale.x, 0.5f);
    // A play that does not loop holds its last pose once its end is passed, so a long step reads
    // the final scale.
    state.Update(10);
    state.Apply(sk);
    EXPECT_NEAR(sk.FindBone("ground")->local.scale.x, 1.f, 1e-3);
    EXPECT_NEAR(sk.FindBone("ground")->local.scale.y, 1.f, 1e-3);
}

// The art's joint table for one dinosaur: part -> (sprite, parent, x, y) in pixels.
struct Joint {
    std::string sprite, parent;
    float x, y;
};
// Cuts the text from this dinosaur's heading up to the next one and turns each matching row into a
// map entry keyed by part. An unreadable file or absent heading gives an empty map, which the
// caller's size check reports. If a part appears twice, the later row wins.
std::map<std::string, Joint> RigTable(int dino) {
    std::ifstream in(std::string(SR_SOURCE_DIR) + "/content/art/dinos/RIG.md");
    std::stringstream text;
    text << in.rdbuf();
    std::map<std::string, Joint> out;
    std::string section = "## dino" + std::to_string(dino);
    std::string all = text.str();
    size_t at = all.find(section);
    if (at == std::string::npos) return out;
    // The search starts one past this heading, so it finds the following one. With none left, the
    // section runs to the end of the text.
    size_t end = all.find("\n## ", at + 1);
    std::string body = all.substr(at, end == std::string::npos ? std::string::npos : end - at);
    // The last two cells must be whole numbers, which keeps column titles and separator rows out.
    // A row such as "| jaw | pic | head | 70 | -35 |" gives key jaw with sprite pic, parent head,
    // x 70 and y -35.
    std::regex row(R"(\| (\w+) \| (\w+) \| (\S+) \| (-?\d+) \| (-?\d+) \|)");
    for (std::sregex_iterator it(body.begin(), body.end(), row), stop; it != stop; ++it)
        out[(*it)[1]] = {(*it)[2], (*it)[3], std::stof((*it)[4]), std::stof((*it)[5])};
    return out;
}

TEST_P(DinoContent, BonesSitOnTheJointsTheArtDescribes) {
    auto d = Load();
    ASSERT_TRUE(d);
    auto table = RigTable(GetParam());
    ASSERT_GE(table.size(), 8u);
    for (const auto& [part, j] : table) {
        int b = d->FindBone(part);
        ASSERT_GE(b, 0) << part;
        int s = d->FindSlot(part);
        ASSERT_GE(s, 0) << part;
        EXPECT_EQ(d->slots[size_t(s)].attachments.at(0).sprite, "dinos/" + j.sprite);
        // The body is the reference for the other parts, so only its slot and sprite are checked,
        // not its parent or position.
        if (part == "body") continue;
        // A parent cell that names no part in the table counts as the body.
        std::string parent = table.count(j.parent) ? j.parent : "body";
        EXPECT_EQ(d->bones[size_t(d->bones[size_t(b)].parent)].name, parent) << part;
        const Joint& p = table.at(parent);
        // The table gives joints in one common frame, while a bone's position is relative to its
        // parent. Parts on the body therefore subtract nothing, and others subtract their parent's
        // joint. With a parent at (40, 60) and a joint at (70, 50), the bone must sit at (0.3,
        // -0.1), at 100 pixels per unit.
        float px = parent == "body" ? 0 : p.x, py = parent == "body" ? 0 : p.y;
        EXPECT_NEAR(d->bones[size_t(b)].position.x, (j.x - px) / 100, 1e-4) << part;
        EXPECT_NEAR(d->bones[size_t(b)].position.y, (j.y - py) / 100, 1e-4) << part;
    }
}

// Range leaves out its upper bound, so this gives the parameters 0 to 6.
INSTANTIATE_TEST_SUITE_P(AllSeven, DinoContent, ::testing::Range(0, 7));

}  // namespace
}  // namespace sr::test

namespace sr::test {
namespace {

// The other skeletons the scenes play, with the animations their code names.
struct Character {
    const char* rig;
    std::vector<const char*> animations;
};
const Character kCharacters[] = {
    {"Animations/exp_circle", {"animation3", "dengdai"}},
    {"Animations/cotton_candy", {"huxi", "2", "sankai"}},
};

TEST(OtherCharacters, LoadCleanlyWithTheirAnimationsAndSprites) {
    EngineHarness h;
    for (const Character& c : kCharacters) {
        auto d = SkeletonData::Load(c.rig);
        ASSERT_TRUE(d) << c.rig;
        for (const char* name : c.animations) {
            const Animation* a = d->FindAnimation(name);
            ASSERT_TRUE(a) << c.rig << " " << name;
            EXPECT_GT(a->duration, 0.2f) << c.rig << " " << name;
        }
        for (const SlotData& s : d->slots)
            for (const AttachmentData& a : s.attachments) EXPECT_TRUE(Atlas::FindSprite(a.sprite)) << a.sprite;
    }
    // Counted after the loop, so one check covers the loading of both rigs.
    EXPECT_EQ(h.CountLog(LogLevel::Error), 0) << (h.log().empty() ? "" : h.log().front().text);
}

TEST(OtherCharacters, TheCottonCandyBurstsIntoNothing) {
    EngineHarness h;
    auto d = SkeletonData::Load("Animations/cotton_candy");
    ASSERT_TRUE(d);
    Skeleton sk(d);
    AnimationState state(d);
    state.SetAnimation(0, "sankai", false);
    state.Update(5);
    state.Apply(sk);
    // The burst must end by fading each slot's alpha to zero. A slot whose colour is not keyed
    // down would stay visible after the candy is gone.
    for (const Slot& s : sk.slots()) EXPECT_NEAR(s.color.a, 0, 1e-3) << s.data->name;
}

}  // namespace
}  // namespace sr::test
