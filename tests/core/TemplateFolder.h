#pragma once
// Templates written into a resource folder of their own for a test's life.
#include <filesystem>
#include <fstream>
#include <string>

#include "TempDir.h"
#include "engine/core/Resources.h"

namespace sr::test {

class TemplateFolder {
public:
    TemplateFolder() : m_old(Resources::assetRoot()) { Resources::SetAssetRoot(m_dir.string()); }
    ~TemplateFolder() { Resources::SetAssetRoot(m_old); }
    void Add(const std::string& path, const std::string& json) {
        auto file = m_dir / "resources" / (path + ".json");
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file) << json;
    }

private:
    TempDir m_dir{"templates"};
    std::string m_old;
};

}  // namespace sr::test
