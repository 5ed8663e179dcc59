/*
 * Creates a uniquely named folder when the object is built and removes it on destruction, unless a
 * failed test's folder is to be kept.
 */
#include "TempDir.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <iostream>
#include <system_error>

namespace sr {

TempDir::TempDir(std::string_view tag) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / ("sr-" + std::string(tag) + "-XXXXXX")).string();
    // mkdtemp replaces the XXXXXX in the buffer itself, so pattern holds the real path afterwards.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::system_error(errno, std::generic_category(), "mkdtemp " + pattern);
    m_path = pattern;
}

TempDir::~TempDir() {
    const char* keep = std::getenv("SR_KEEP_TEMP");
    if (keep && *keep && std::string_view(keep) != "0" && ::testing::Test::HasFailure()) {
        std::cerr << "kept " << m_path.string() << "\n";
        return;
    }
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
}

}  // namespace sr
