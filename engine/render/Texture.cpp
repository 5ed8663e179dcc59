/*
 * Turns image files, memory blocks and SDL surfaces into RGBA textures stored bottom row first,
 * and gives access to their pixels. PNG data goes straight through libpng; other data goes through
 * SDL_image and a row-flipping copy. Pixel getters go through Pixels(), which rereads m_source if
 * the memory was released, while setters and raw uploads go through MutableRawTextureData(), which
 * also cuts the tie to the file and raises the version. A texture can therefore drop its pixels
 * only while m_source still describes them.
 */
#include "engine/render/Texture.h"

#include <SDL.h>
#include <SDL_image.h>
#include <png.h>

#include <cstring>
#include <map>
#include <optional>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/render/ImageHeader.h"
#include "engine/render/PngWriter.h"

namespace sr {

uint64_t Texture::liveDevice = 0;

// Clamping comes before the conversion because a byte would wrap: 1.2 gives 306, which would be
// stored as 50. Rounding is to nearest, so 0.5 gives 127.5 and is stored as 128.
Color32 Color32::From(const Color& c) {
    auto q = [](float v) { return uint8_t(std::lround(Clamp01(v) * 255.f)); };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

// Negative sizes become 0. The pixel count uses the clamped members, which are declared before
// m_pixels and so are initialised first; the size_t casts keep the product out of int range
// limits.
Texture::Texture(int width, int height, Color32 fill)
    : m_width(std::max(width, 0)), m_height(std::max(height, 0)), m_pixels(size_t(m_width) * size_t(m_height) * 4) {
    if (fill == Color32{0, 0, 0, 0}) return;  // as the pixels start
    for (size_t i = 0; i < m_pixels.size(); i += 4) {
        m_pixels[i] = fill.r;
        m_pixels[i + 1] = fill.g;
        m_pixels[i + 2] = fill.b;
        m_pixels[i + 3] = fill.a;
    }
}

Texture::~Texture() {
    // A device's textures go when its SDL renderer is destroyed, so the handle may be destroyed
    // only while the device that made it is still the live one.
    if (native && nativeDevice != 0 && nativeDevice == liveDevice) SDL_DestroyTexture(static_cast<SDL_Texture*>(native));
}

std::shared_ptr<Texture> Texture::Create(int width, int height, Color32 fill) {
    return std::make_shared<Texture>(width, height, fill);
}

namespace {
// Converts a decoded image (rows top first) into a texture (rows bottom first).
std::shared_ptr<Texture> FromSurface(SDL_Surface* loaded, std::string name) {
    // A picture with alpha decodes as RGBA already: converting it would hold a third copy of an
    // atlas for a moment (14 MB for the title's).
    SDL_Surface* s = loaded;
    // RGBA32 names the byte order R, G, B, A on any endianness, which is the layout the texture
    // stores. The loaded surface is freed here, so from now on only `s` is owned, and it is null
    // if the conversion failed.
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!s) return nullptr;
    auto tex = std::make_shared<Texture>(s->w, s->h);
    tex->name = std::move(name);
    auto dst = tex->MutableRawTextureData();
    const size_t row = size_t(s->w) * 4;
    SDL_LockSurface(s);
    // Rows are copied one at a time because the surface's pitch may include padding. In a picture
    // 3 rows high, surface row 0 lands in texture row 2.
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

namespace {
// A PNG straight into the texture's pixels, rows bottom first: no decoded copy besides the
// texture itself (SDL_image's surface and its conversion would hold two more for a moment).
// Null, with the reason in `error`, when libpng cannot read it.
std::shared_ptr<Texture> DecodePng(std::span<const uint8_t> bytes, std::string name, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = image.message;
        return nullptr;
    }
    // Set after the header is read, since that step fills in the file's own format; libpng then
    // converts whatever the file holds to 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    auto tex = std::make_shared<Texture>(int(image.width), int(image.height));
    tex->name = std::move(name);
    // A negative stride has libpng write the first row last: the texture's bottom-first order.
    const png_int_32 stride = -png_int_32(PNG_IMAGE_ROW_STRIDE(image));
    // The buffer pointer stays at the lowest address even with a negative stride. A picture 3
    // pixels wide has a stride of -12.
    if (!png_image_finish_read(&image, nullptr, tex->MutableRawTextureData().data(), stride, nullptr)) {
        error = image.message;
        png_image_free(&image);
        return nullptr;
    }
    return tex;
}

// The length test comes first because the signature check reads 8 bytes.
bool IsPng(std::span<const uint8_t> bytes) { return bytes.size() >= 8 && png_sig_cmp(bytes.data(), 0, 8) == 0; }

std::shared_ptr<Texture> DecodeAny(std::span<const uint8_t> bytes, std::string name, std::string& error) {
    if (IsPng(bytes)) return DecodePng(bytes, std::move(name), error);
    // The stream reads from `bytes` without copying, so they must outlive the decoding. The 1
    // passed to IMG_Load_RW makes it close the stream, on failure too.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    SDL_Surface* s = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!s) {
        error = IMG_GetError();
        return nullptr;
    }
    auto t = FromSurface(s, std::move(name));
    if (!t) error = "cannot convert it";
    return t;
}
}  // namespace

std::shared_ptr<Texture> Texture::Read(const std::string& path, std::string& error) {
    // Through SDL's files, which also read from an app package on phones.
    size_t size = 0;
    void* data = SDL_LoadFile(path.c_str(), &size);
    if (!data) {
        error = "cannot read image '" + path + "': " + SDL_GetError();
        return nullptr;
    }
    std::string why;
    auto t = DecodeAny({static_cast<const uint8_t*>(data), size}, path, why);
    SDL_free(data);
    if (!t) error = "cannot read image '" + path + "': " + why;
    else t->m_source = path;
    return t;
}

std::shared_ptr<Texture> Texture::ReadLater(const std::string& path, std::string& error) {
    SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb");
    if (!rw) {
        error = "cannot read image '" + path + "': " + SDL_GetError();
        return nullptr;
    }
    std::vector<uint8_t> head(64 * 1024);  // a JPEG's size may follow its other markers
    head.resize(SDL_RWread(rw, head.data(), 1, head.size()));
    SDL_RWclose(rw);
    const std::optional<ImageHeader> header = ReadImageHeader(head);
    if (!header || header->width <= 0 || header->height <= 0) {
        error = "cannot read image '" + path + "': not a PNG or JPEG picture";
        return nullptr;
    }
    // Built at 0 x 0 so that no pixel memory is allocated, then given the real size. Marking it
    // released makes the first Pixels() call load the file, which must still have this size.
    auto t = std::make_shared<Texture>(0, 0);
    t->m_width = header->width;
    t->m_height = header->height;
    t->name = path;
    t->m_source = path;
    t->m_released = true;
    return t;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    std::string error;
    auto t = Read(path, error);
    if (!t) Log::Error("Texture: " + error);
    return t;
}

std::shared_ptr<Texture> Texture::Decode(std::span<const uint8_t> bytes, std::string name) {
    std::string error;
    auto t = DecodeAny(bytes, name, error);
    if (!t) Log::Error("Texture: cannot decode image '" + name + "': " + error);
    return t;
}

// Failures return before Put, so a later call tries again. The name becomes the resource path,
// while m_source keeps the located file for rereading. The cost given to the cache is the full
// pixel size in bytes.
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
    const uint8_t* p = &Pixels()[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// A point outside returns before MutableRawTextureData(), so it neither raises the version nor
// detaches the texture from its file.
void Texture::SetPixel32(int x, int y, Color32 c) {
    if (x < 0 || y < 0 || x >= m_width || y >= m_height) return;
    uint8_t* p = &MutableRawTextureData()[(size_t(y) * size_t(m_width) + size_t(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

Color Texture::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }
void Texture::SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::From(c)); }

bool Texture::LoadRawTextureData(std::span<const uint8_t> rgba) {
    if (rgba.size() != size_t(m_width) * size_t(m_height) * 4) {
        Log::Error("Texture '" + name + "': raw data of " + std::to_string(rgba.size()) + " bytes for a " +
                   std::to_string(m_width) + "x" + std::to_string(m_height) + " texture");
        return false;
    }
    std::memcpy(MutableRawTextureData().data(), rgba.data(), rgba.size());
    return true;
}

bool Texture::SavePNG(const std::string& path) const { return SavePNG(Pixels(), m_width, m_height, path); }

std::span<uint8_t> Texture::MutableRawTextureData() {
    // Must run before m_source is cleared: released pixels can only be read back through that
    // path.
    Pixels();
    m_source.clear();  // edited: its pixels are its own now
    ++m_version;
    return m_pixels;
}

bool Texture::ReleasePixels() {
    if (m_source.empty() || m_released) return false;
    // Swapping with an empty vector gives the memory back, where clear() would keep the capacity.
    // Spans taken earlier are invalid after this.
    std::vector<uint8_t>().swap(m_pixels);
    m_released = true;
    return true;
}

std::vector<uint8_t>& Texture::Pixels() const {
    if (!m_released) return m_pixels;
    // Cleared before the read, so a failed reload is not repeated at each access but only after
    // another release.
    m_released = false;
    std::string error;
    auto again = Read(m_source, error);
    if (again && again->m_width == m_width && again->m_height == m_height) {
        m_pixels.swap(again->m_pixels);
    } else {
        // The file changed or went: the picture reads as clear rather than as something else.
        Log::Error("Texture '" + name + "': its pixels cannot be read again: " +
                   (again ? "the file " + m_source + " changed size" : error));
        m_pixels.assign(size_t(m_width) * size_t(m_height) * 4, 0);
    }
    return m_pixels;
}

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
    // Texel centres lie at half positions, hence the 0.5. With width 4, u = 0.5 gives fx = 1.5, an
    // even mix of columns 1 and 2. At u = 0, fx is -0.5 and GetPixel clamps column -1 to 0, so the
    // edge colour comes out unmixed.
    float fx = u * float(m_width) - 0.5f, fy = v * float(m_height) - 0.5f;
    int x0 = int(std::floor(fx)), y0 = int(std::floor(fy));
    float tx = fx - float(x0), ty = fy - float(y0);
    Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x0 + 1, y0), tx);
    Color b = Color::Lerp(GetPixel(x0, y0 + 1), GetPixel(x0 + 1, y0 + 1), tx);
    return Color::Lerp(a, b, ty);
}

}  // namespace sr
