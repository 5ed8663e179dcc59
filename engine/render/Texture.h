#pragma once
// Texture: RGBA pixels in main memory (4 bytes a pixel in the order R, G, B, A; row 0 is the
// bottom row, texture coordinate v = 0) and their copy on the graphics device. Pixel edits
// and raw uploads mark it changed; the renderer sends it to the device before the next frame
// that draws it, at most once a frame. A picture read from a file and never edited may let its
// pixels go once the device holds them (ReleasePixels): whatever reads them afterwards (a
// painting tool, a new device) has them read from the file again, unseen by the caller.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"

namespace sr {

struct Color32 {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color32&) const = default;
    static Color32 From(const Color& c);
    Color ToColor() const { return {r / 255.f, g / 255.f, b / 255.f, a / 255.f}; }
};

class Texture {
public:
    enum class FilterMode : int32_t { Point = 0, Bilinear = 1 };

    Texture(int width, int height, Color32 fill = {0, 0, 0, 0});
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    static std::shared_ptr<Texture> Create(int width, int height, Color32 fill = {0, 0, 0, 0});
    // A PNG or JPG file; null and an error in the log when it cannot be read.
    static std::shared_ptr<Texture> LoadFile(const std::string& path);
    // The same without the log (a worker may read): null, with the reason in `error`.
    static std::shared_ptr<Texture> Read(const std::string& path, std::string& error);
    // A picture of which only the size is read now (its header); its pixels are read at the
    // first ask. For runs that show nothing: a picture no one looks at costs no memory. Null,
    // with the reason in `error`, when the file has no readable PNG or JPEG header.
    static std::shared_ptr<Texture> ReadLater(const std::string& path, std::string& error);
    // A built-in resource ("Textures/road"), cached by path until an unload finds nobody holding it.
    static std::shared_ptr<Texture> LoadResource(std::string_view path);
    // Decodes PNG/JPG bytes (e.g. from the network); null on damaged data.
    static std::shared_ptr<Texture> Decode(std::span<const uint8_t> bytes, std::string name);
    // Engine use: copies an SDL_Surface (rows top first) and frees it.
    static std::shared_ptr<Texture> FromSDLSurface(void* surface, std::string name);

    std::string name;
    FilterMode filterMode = FilterMode::Bilinear;

    int width() const { return m_width; }
    int height() const { return m_height; }

    Color GetPixel(int x, int y) const;          // clamped to the edges
    void SetPixel(int x, int y, Color c);         // outside: ignored
    Color32 GetPixel32(int x, int y) const;
    void SetPixel32(int x, int y, Color32 c);
    // Whole image, row 0 at the bottom.
    std::span<const uint8_t> GetRawTextureData() const { return Pixels(); }
    std::span<uint8_t> MutableRawTextureData();
    // Copies width*height*4 bytes; a wrong size is refused with an error in the log.
    bool LoadRawTextureData(std::span<const uint8_t> rgba);
    // Kept for the game's vocabulary: changes are always sent, Apply only marks them.
    void Apply() { m_version++; }
    // Writes the image as a PNG file (rows top first, as pictures are); false and an error in
    // the log when it cannot. Reads only the pixels, so a copy may be written off the main thread.
    bool SavePNG(const std::string& path) const;
    static bool SavePNG(std::span<const uint8_t> rgba, int width, int height, const std::string& path);
    // Bilinear sample at (u, v) in 0..1, v = 0 at the bottom.
    Color GetPixelBilinear(float u, float v) const;

    uint64_t version() const { return m_version; }

    // Frees the pixels of a picture read from a file and never edited since (false for any
    // other: its pixels are the only copy). Renderer use, once the device has them.
    bool ReleasePixels();
    bool pixelsReleased() const { return m_released; }

    // Renderer use: the device copy, the version it holds and which device made it
    // (devices are numbered, so a copy from a closed device is never touched again).
    void* native = nullptr;
    uint64_t nativeVersion = 0;
    uint64_t nativeDevice = 0;
    static uint64_t liveDevice;  // 0 while no device is open

private:
    int m_width, m_height;
    // The pixels, read again from m_source first when they were released.
    std::vector<uint8_t>& Pixels() const;
    mutable std::vector<uint8_t> m_pixels;
    std::string m_source;  // the file it was read from, while its pixels are that file's
    mutable bool m_released = false;
    uint64_t m_version = 1;
};

}  // namespace sr
