#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/PngWriter.h"

namespace sr {

uint64_t Texture::liveDevice = 0;

Color32 Color32::From(const Color& c) {
    auto q = [](float v) { return uint8_t(std::lround(Clamp01(v) * 255.f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

Texture::Texture(int width, int height, Color32 fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_pixels(size_t(m_width) * size_t(m_height) * 4) {
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] = fill.r;
        m_pixels[i + 1] = fill.g;
        m_pixels[i + 2] = fill.b;
        m_pixels[i + 3] = fill.a;
    }
}

Texture::~Texture() {
    if (native && nativeDevice != 0 && nativeDevice == liveDevice) SDL_DestroyTexture(static_cast<SDL_Texture*>(native));
}

std::shared_ptr<Texture> Texture::Create(int width, int height, Color32 fill) {
    return std::make_shared<Texture>(width, height, fill);
}

namespace {
// Converts a decoded image (rows top first) into a texture (rows bottom first).
std::shared_ptr<Texture> FromSurface(SDL_Surface* loaded, std::string name) {
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!s) return nullptr;
    auto tex = std::make_shared<Texture>(s->w, s->h);
    tex->name = std::move(name);
    auto dst = tex->MutableRawTextureData();
    const size_t row = size_t(s->w) * 4;
    SDL_LockSurface(s);
    for (int y = 0; y < s->h; ++y)
        std::memcpy(dst.data() + size_t(s->h - 1 - y) * row, static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), row);
    SDL_UnlockSurface(s);
    SDL_FreeSurface(s);
    return tex;
}
}  // namespace

std::shared_ptr<Texture> Texture::FromSDLSurface(void* surface, std::string name) {
    return surface ? FromSurface(static_cast<SDL_Surface*>(surface), std::move(name)) : nullptr;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    SDL_Surface* s = IMG_Load(path.c_str());
    if (!s) {
        Log::Error("Texture: cannot read image '" + path + "': " + IMG_GetError());
        return nullptr;
    }
    auto t = FromSurface(s, path);
    if (!t) Log::Error("Texture: cannot convert image '" + path + "'");
    return t;
}

std::shared_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes, std::string name) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        Log::Error("Texture: cannot decode image '" + name + "': " + IMG_GetError());
        return nullptr;
    }
    return FromSurface(s, std::move(name));
}

std::shared_ptr<Texture> Texture::LoadResource(std::string_view path) {
    static ResourceCache<Texture> cache("textures");
    if (auto hit = cache.Find(path); hit && *hit) return *hit;
    std::string file = Resources::Locate(path, {".png", ".jpg", ".jpeg"});
    if (file.empty()) {
        Log::Error("Texture: no image resource '" + std::string(path) + "'");
        return nullptr;
    }
    auto t = LoadFile(file);
    if (!t) return nullptr;
    t->name = std::string(path);
    return cache.Put(std::string(path), t, size_t(t->width()) * size_t(t->height()) * 4);
}

Color32 Texture::GetPixel32(int x, int y) const {
    if (m_width == 0 || m_height == 0) return {0, 0, 0, 0};
    x = std::clamp(x, 0, m_width - 1);
    y = std::clamp(y, 0, m_height - 1);
    const uint8_t* p = &m_pixels[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Texture::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    uint8_t* p = &m_pixels[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
    ++m_version;
}

Color Texture::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
void Texture::SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::From(c)); }

bool Texture::LoadRawTextureData(std::span<const uint8_t> rgba) {
    if (rgba.size() != m_pixels.size()) {
        Log::Error("Texture '" + name + "': raw data of " + std::to_string(rgba.size()) + " bytes for a " +
                   std::to_string(m_width) + "x" + std::to_string(m_height) + " texture");
        return false;
    }
    std::memcpy(m_pixels.data(), rgba.data(), rgba.size());
    ++m_version;
    return true;
}

bool Texture::SavePNG(const std::string& path) const { return SavePNG(m_pixels, m_width, m_height, path); }

bool Texture::SavePNG(std::span<const uint8_t> rgba, int width, int height, const std::string& path) {
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        Log::Error("Texture: no picture to write to '" + path + "'");
        return false;
    }
    // Row 0 of a texture is its bottom row.
    std::string error;
    const bool ok = WritePng(path, rgba.data(), width, height, size_t(width) * 4, true, error);
    if (!ok) Log::Error("Texture: cannot write '" + path + "': " + error);
    return ok;
}

Color Texture::GetPixelBilinear(float u, float v) const {
    if (m_width == 0 || m_height == 0) return Color::Clear();
    float fx = u * float(m_width) - 0.5f, fy = v * float(m_height) - 0.5f;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(a, b, ty);
}

}  // namespace sr
