/*
 * Keeps finished paintings as PNG files in one folder and trims that folder to a fixed number.
 * Save writes under a temporary name, makes the bytes durable and only then gives the file its
 * real name; Recover settles whatever temporary files an interrupted Save left. Both finish by
 * listing the folder and deleting from the front, which works because the names sort by time.
 * Compose is separate from the files: it merges two pixel buffers in place.
 */
#include "game/paint/PaintingArchive.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "engine/core/DurableFile.h"
#include "engine/core/Log.h"
#include "engine/core/RepeatedFailure.h"
#include "engine/core/Settings.h"
#include "engine/render/PngWriter.h"
#include "engine/render/Texture.h"
#include "game/paint/PaintPixels.h"

namespace sr {

namespace fs = std::filesystem;

namespace {
constexpr const char* kPrefix = "painting-";

// Only the last extension counts, so "painting-x.png.part" is no painting: List leaves unfinished
// files out, and they never take up a place among the kept ones.
bool IsPainting(const fs::path& p) {
    const std::string name = p.filename().string();
    return name.rfind(kPrefix, 0) == 0 && p.extension() == ".png";
}

// Sorts by name: local time to the millisecond, then a counter for pictures in the same one.
std::string NewName(const fs::path& folder) {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    // The remainder is the part within the second: a count ending in 4567 ms gives 567.
    const int ms = int(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%04d%02d%02d-%02d%02d%02d-%03d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec, ms);
    // The counter moves on until the name is free, so two pictures in the same millisecond become
    // "-00" and "-01" and still sort in the order they were saved.
    for (int n = 0;; ++n) {
        char name[96];
        std::snprintf(name, sizeof name, "%s%s-%02d.png", kPrefix, stamp, n);
        if (!fs::exists(folder / name)) return name;
    }
}

RepeatedFailure& WriteFailures() {
    static RepeatedFailure failures("Paintings");
    return failures;
}

// A ".part" is whole when its picture decodes: what remains after the pixels (the end chunk) is
// not needed to show it.
bool Whole(const fs::path& part) {
    std::error_code ec;
    // When the size cannot be read, file_size returns a huge value rather than 0, so the error
    // code has to be tested as well.
    if (fs::file_size(part, ec) == 0 || ec) return false;
    return Texture::LoadFile(part.string()) != nullptr;
}
}  // namespace

std::string PaintingArchive::Folder() {
    fs::path settings(Settings::filePath());
    return (settings.parent_path() / "paintings").string();
}

std::vector<std::string> PaintingArchive::List(const std::string& folder) {
    std::vector<std::string> out;
    std::error_code ec;
    // A missing or unreadable folder sets the error code, and the list comes back empty instead of
    // throwing.
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec) && IsPainting(it->path())) out.push_back(it->path().string());
    std::sort(out.begin(), out.end());
    return out;
}

void PaintingArchive::Recover(const std::string& folder) {
    std::error_code ec;
    // The paths are gathered first because the loop below renames and removes files, and whether a
    // running directory iterator sees such changes is unspecified.
    std::vector<fs::path> parts;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->path().extension() == ".part") parts.push_back(it->path());
    for (const fs::path& part : parts) {
        const fs::path named = part.parent_path() / part.stem();  // painting-....png
        if (IsPainting(named) && Whole(part)) {
            // The name may be taken already, and a rename could replace that picture. A new name
            // is made then, from the present time, so the recovered picture sorts among the
            // newest.
            const fs::path final = fs::exists(named, ec) ? fs::path(folder) / NewName(folder) : named;
            // The process that wrote this file may have ended before syncing it, so it is synced
            // here before it gets a final name.
            if (SyncFile(part.string())) {
                fs::rename(part, final, ec);
                if (!ec) {
                    Log::Info("Paintings: kept " + final.filename().string() + ", whole though its write was cut short");
                    continue;
                }
            }
        }
        fs::remove(part, ec);
        Log::Info("Paintings: removed " + part.filename().string() + ", left broken by a write that never finished");
    }
    if (!parts.empty()) SyncFolder(folder);
    std::vector<std::string> kept = List(folder);
    // Adding to i instead of subtracting from the size matters: with fewer than kKept files the
    // unsigned subtraction would wrap round. With 53 files, i = 0, 1 and 2 pass the test and the
    // three oldest go.
    for (size_t i = 0; i + kKept < kept.size(); ++i) fs::remove(kept[i], ec);
}

std::string PaintingArchive::Save(std::span<const uint8_t> rgba, int width, int height, const std::string& folder) {
    // Each file failure ends here: the partial file is removed if there is one, the reason is
    // handed to the shared failure counter, and the empty string becomes the result of Save. The
    // removal has its own error code, so it cannot disturb the one being reported.
    auto failed = [&](const std::string& why, const fs::path& part) {
        std::error_code rm;
        if (!part.empty()) fs::remove(part, rm);
        WriteFailures().Failed(folder, "Paintings: " + why + " (further failures are counted)");
        return std::string();
    };
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return failed("cannot make '" + folder + "': " + ec.message(), {});
    // WritePng gets a bare pointer, so the buffer must match the size exactly: 4 x 2 pixels need
    // 32 bytes. Widening before the multiplication keeps large sizes from overflowing int.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        Log::Error("Paintings: no picture to keep");
        return {};
    }
    // The temporary file sits in the same folder as the final one, so the rename stays within one
    // file system. Its name is the final name plus ".part", which is what Recover strips off
    // again.
    const fs::path final = fs::path(folder) / NewName(folder);
    const fs::path part = final.string() + ".part";
    // Row 0 of a texture is its bottom row.
    std::string error;
    if (!WritePng(part.string(), rgba.data(), width, height, size_t(width) * 4, true, error))
        return failed("cannot write '" + part.string() + "': " + error, part);
    // The sync has to come before the rename; otherwise a power cut could leave the final name on
    // a file whose bytes never reached the disk.
    if (!SyncFile(part.string())) return failed("cannot sync '" + part.string() + "' to the disk", part);
    fs::rename(part, final, ec);
    if (ec) return failed("cannot keep '" + final.string() + "': " + ec.message(), part);
    SyncFolder(folder);
    WriteFailures().Worked();
    std::vector<std::string> kept = List(folder);
    for (size_t i = 0; i + kKept < kept.size(); ++i) fs::remove(kept[i], ec);
    return final.string();
}

void PaintingArchive::Compose(std::span<uint8_t> under, std::span<const uint8_t> over) {
    // Rounds the shorter buffer down to whole pixels: sizes 10 and 16 give 8 bytes, two pixels, so
    // a mismatch cannot read or write past either end.
    const size_t n = std::min(under.size(), over.size()) / 4 * 4;
    for (size_t i = 0; i < n; i += 4) paint::OverPixel(&under[i], &over[i]);
}

}  // namespace sr
