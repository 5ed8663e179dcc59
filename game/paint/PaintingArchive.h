#pragma once
// The grown-ups' copies of the child's paintings: each painted bus leaving the builder is kept
// as a PNG in a "paintings" folder beside the stored settings, the newest 50. A picture is
// written to a ".part" file, synced, renamed into place and the folder synced, so a crash or a
// power cut never leaves a broken one; a whole ".part" a kill left behind is kept at the next start.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace sr {

class PaintingArchive {
public:
    static constexpr size_t kKept = 50;

    // "<settings folder>/paintings".
    static std::string Folder();
    // Writes the picture (RGBA, row 0 at the bottom) into `folder` and drops the oldest beyond
    // kKept. Returns the file written, or "" after logging why not.
    static std::string Save(std::span<const uint8_t> rgba, int width, int height, const std::string& folder);
    // At start: each ".part" left by a write that never finished is kept as a painting when the
    // picture in it is whole, removed otherwise.
    static void Recover(const std::string& folder);
    // The kept pictures, oldest first.
    static std::vector<std::string> List(const std::string& folder);
    // `over` laid on `under` (same size) with its alpha, as the screen shows them.
    static void Compose(std::span<uint8_t> under, std::span<const uint8_t> over);
};

}  // namespace sr
