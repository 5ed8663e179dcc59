#pragma once
// A test's own temporary folder: a fresh, unique one below the system's temporary folder,
// removed with all it holds when the owner ends, also when an assertion returns early.
// SR_KEEP_TEMP=1 keeps the folders of failed tests for a look, and says where they are.
#include <filesystem>
#include <ostream>
#include <string>
#include <string_view>

namespace sr {

class TempDir {
public:
    explicit TempDir(std::string_view tag = "test");  // sr-<tag>-XXXXXX
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    operator const std::filesystem::path&() const { return m_path; }
    std::string string() const { return m_path.string(); }
    std::filesystem::path operator/(const std::filesystem::path& name) const { return m_path / name; }
    friend std::ostream& operator<<(std::ostream& out, const TempDir& d) { return out << d.m_path; }

private:
    std::filesystem::path m_path;
};

}  // namespace sr
