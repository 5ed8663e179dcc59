/*
 * Shared steps for tests of the game: keeping pictures, making templates, and starting and ending
 * the application along with its engine. Boot must come before the other fixture methods that use
 * `h`, and both Boot and TearDown end the engine before they reset the application.
 */
#include "GameTest.h"

#include <cstdlib>
#include <memory>

#include "engine/render/Camera.h"
#include "game/core/App.h"
#include "game/core/MgrLevel.h"
#include "game/core/MgrPrefab.h"

namespace sr::test {

void KeepShot(const std::filesystem::path& picture, const std::string& name) {
    const char* keep = std::getenv("SR_KEEP_SHOTS");
    if (!keep || !std::filesystem::exists(picture)) return;
    std::filesystem::copy_file(picture, std::filesystem::path(keep) / name,
                               std::filesystem::copy_options::overwrite_existing);
}

Entity* FromTemplate(const std::string& name, Vec3 at, Entity* parent) {
    // Shared, not on the stack: a template from a bundle arrives after this returns.
    auto made = std::make_shared<Entity*>(nullptr);
    App::MgrPrefab().Create(
        parent, name, at, [made](Entity& e) { *made = &e; }, PrefabFrom::Auto);
    // Still null when the template has not arrived by now; the callback then fills a pointer
    // nobody reads.
    return *made;
}

void GameTest::TearDown() {
    h.reset();
    App::ResetForTests();
}

void GameTest::Boot(EngineOptions options) {
    // Assigning alone would build the new harness first, and the old one's destructor would then
    // shut down the engine just started.
    h.reset();
    App::ResetForTests();
    h = std::make_unique<EngineHarness>(options);
}

void GameTest::RecordLoads() {
    // The harness drops this listener when it ends, so call RecordLoads again after another Boot.
    EngineHarness::Keep(
        App::MgrLevel().Event_BeforeLoad.Connect([this](std::string name) { loads.push_back(name); }));
}

Vec2 GameTest::ScreenOf(Vec3 world) {
    Vec3 s = Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
}

int GameTest::Heard(std::string_view clip) const {
    // The closing quote keeps "hit" from also counting "hit2".
    const std::string key = "\"clip\":\"" + std::string(clip) + "\"";
    int n = 0;
    for (const std::string& l : h->TraceEvents("sound")) n += l.find(key) != std::string::npos;
    return n;
}

}  // namespace sr::test
