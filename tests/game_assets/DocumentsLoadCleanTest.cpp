// Every scene and template the game ships builds without one error line: no unknown key,
// component, field or template, no reference that leads nowhere.
#include <gtest/gtest.h>

#include <filesystem>

#include "EngineHarness.h"
#include "engine/core/Document.h"
#include "engine/core/Resources.h"
#include "engine/core/Scene.h"

namespace sr {
namespace {

namespace fs = std::filesystem;

TEST(ShippedDocuments, EverySceneAndTemplateBuildsWithoutAnError) {
    EngineHarness h;
    size_t documents = 0;
    for (const std::string& dir : {Resources::sceneDir(), Resources::resourceDir()})
        for (const auto& f : fs::recursive_directory_iterator(dir)) {
            if (f.path().extension() != ".json" || f.path().filename() == "ProjectSettings.json") continue;
            auto doc = Document::FromFile(f.path().string());
            ASSERT_NE(doc, nullptr) << f.path();
            if (!doc->root.Find("entities")) continue;  // a data file, not a document
            const size_t before = h.log().size();
            int errors = 0;
            InstantiateOptions o;
            o.activate = false;  // what it says, not what it does when it wakes
            o.errors = &errors;
            Instantiate(*doc, o);
            EXPECT_EQ(errors, 0) << f.path() << ": " << (h.log().size() > before ? h.log().back().text : "");
            Scene::Get().Clear();
            ++documents;
        }
    EXPECT_GT(documents, 60u);
}

}  // namespace
}  // namespace sr
