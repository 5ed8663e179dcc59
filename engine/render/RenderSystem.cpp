#include "engine/render/RenderSystem.h"

#include "engine/render/ShapeClip.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "engine/app/Engine.h"
#include "engine/core/Entity.h"
#include "engine/core/Log.h"
#include "engine/core/SlotList.h"
#include "engine/render/Camera.h"
#include "engine/render/PngWriter.h"
#include "engine/render/RenderContext.h"
#include "engine/render/RenderIndex.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/window/Window.h"

// Submit hands the vertex array to SDL through a cast, so size and member offsets must match or
// the geometry would be misread.
static_assert(sizeof(sr::ScreenVertex) == sizeof(SDL_Vertex));
static_assert(offsetof(sr::ScreenVertex, color) == offsetof(SDL_Vertex, color));
static_assert(offsetof(sr::ScreenVertex, u) == offsetof(SDL_Vertex, tex_coord));

namespace sr {

SR_ENGINE_SYSTEM(RenderSystem);

namespace {
RenderSystem* g_system = nullptr;
// Order matters for draw ties (the earlier made is drawn first), so removal leaves a hole
// rather than swapping the last one in.
SlotList<Renderer, &Renderer::registryIndex> g_renderers;
SlotList<Camera, &Camera::registryIndex> g_cameras;

// R, G, B, A bytes to ARGB8888 words. GCC vectorises this only above -O2; it is the software
// renderer's whole canvas upload cost (measured 3x faster so).
#if defined(__GNUC__) && !defined(__clang__)
__attribute__((optimize("O3")))
#endif
void SwapRedBlue(const uint32_t* __restrict in, uint32_t* __restrict out, size_t n) {
    for (size_t x = 0; x < n; ++x) {
        uint32_t p = in[x];
        out[x] = (p & 0xFF00FF00u) | ((p >> 16) & 0xFFu) | ((p & 0xFFu) << 16);
    }
}

// SDL's software renderer draws big textured shapes from the wrong pixels: from about 900
// pixels across, both its triangle mapping and its copy of a pair of triangles taken for a
// rectangle sample rows and columns that are not the shape's. A batch with a textured
// triangle wider or taller than this goes to it cut into pieces no bigger. Whether an edge is
// cut depends on that edge alone, so two triangles sharing it cut it alike and no crack
// opens between them.
constexpr float kSoftwareSpan = 256;

bool TooLong(const ScreenVertex& a, const ScreenVertex& b) {
    return std::max(std::abs(a.x - b.x), std::abs(a.y - b.y)) > kSoftwareSpan;
}

int Midpoint(std::vector<ScreenVertex>& v, int i, int j) {
    const ScreenVertex a = v[size_t(i)], b = v[size_t(j)];
    auto mid = [](uint8_t p, uint8_t q) { return uint8_t((int(p) + int(q) + 1) / 2); };
    v.push_back({(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f,
                 {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b), mid(a.color.a, b.color.a)},
                 (a.u + b.u) * 0.5f, (a.v + b.v) * 0.5f});
    return int(v.size()) - 1;
}

bool HasLongEdge(const std::vector<ScreenVertex>& v, const int* indices, int count) {
    for (int i = 0; i + 2 < count; i += 3) {
        const ScreenVertex &a = v[size_t(indices[i])], &b = v[size_t(indices[i + 1])], &c = v[size_t(indices[i + 2])];
        if (TooLong(a, b) || TooLong(b, c) || TooLong(c, a)) return true;
    }
    return false;
}

void Split(std::vector<ScreenVertex>& v, std::vector<int>& out, int a, int b, int c, int depth) {
    const bool ab = TooLong(v[size_t(a)], v[size_t(b)]), bc = TooLong(v[size_t(b)], v[size_t(c)]),
               ca = TooLong(v[size_t(c)], v[size_t(a)]);
    const int cut = int(ab) + int(bc) + int(ca);
    if (cut == 0 || depth == 0) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    if (cut == 3) {
        const int mab = Midpoint(v, a, b), mbc = Midpoint(v, b, c), mca = Midpoint(v, c, a);
        Split(v, out, a, mab, mca, depth - 1);
        Split(v, out, mab, b, mbc, depth - 1);
        Split(v, out, mca, mbc, c, depth - 1);
        Split(v, out, mab, mbc, mca, depth - 1);
        return;
    }
    // Turn the corners round (keeping the winding) so that the cut edges come first.
    if (cut == 1) {
        if (bc) std::tie(a, b, c) = std::tuple{b, c, a};
        if (ca) std::tie(a, b, c) = std::tuple{c, a, b};
        const int m = Midpoint(v, a, b);
        Split(v, out, a, m, c, depth - 1);
        Split(v, out, m, b, c, depth - 1);
        return;
    }
    if (!ab) std::tie(a, b, c) = std::tuple{b, c, a};  // the whole edge becomes c-a
    if (!bc) std::tie(a, b, c) = std::tuple{c, a, b};
    const int m1 = Midpoint(v, a, b), m2 = Midpoint(v, b, c);
    Split(v, out, m1, b, m2, depth - 1);
    Split(v, out, a, m1, m2, depth - 1);
    Split(v, out, a, m2, c, depth - 1);
}

bool Drawable(const Renderer& r) {
    // Shared by the visibility pass and BuildFrame, so both agree on which renderers take part.
    return r.enabled() && r.entity().activeInHierarchy() && !r.entity().destroying() && !r.destroyed();
}
}  // namespace

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() {
    if (g_system == this) g_system = nullptr;
}
RenderSystem* RenderSystem::Get() { return g_system; }

const std::vector<Renderer*>& RenderSystem::renderers() { return g_renderers.compacted(); }
const std::vector<Camera*>& RenderSystem::cameras() { return g_cameras.compacted(); }
void RenderSystem::Register(Renderer& r) {
    g_renderers.Add(r);
    RenderIndex::Get().Add(r);
}
void RenderSystem::Unregister(Renderer& r) {
    RenderIndex::Get().Remove(r);
    g_renderers.Remove(r);
}
void RenderSystem::Register(Camera& c) { g_cameras.Add(c); }
void RenderSystem::Unregister(Camera& c) { g_cameras.Remove(c); }

bool RenderSystem::Startup() {
    g_system = this;
    m_window = std::make_unique<Window>();
    Engine& engine = Engine::Get();
    if (!m_window->Open(engine.options())) return false;
    engine.SetScreenSize(m_window->width(), m_window->height());
    engine.worldToScreen = [](float wx, float wy, float wz, int layer, float& sx, float& sy) {
        auto cams = Camera::allCameras();
        // Cameras are drawn in list order, so walking backwards asks the topmost one that sees the
        // layer first.
        for (auto it = cams.rbegin(); it != cams.rend(); ++it) {
            if (!(*it)->SeesLayer(layer)) continue;
            Vec3 s = (*it)->WorldToScreenPoint({wx, wy, wz});
            // A point too close to or behind that perspective camera ends the search; cameras
            // below it are not tried. The outputs stay unchanged whenever the result is false.
            if (!(*it)->orthographic && s.z < (*it)->nearClipPlane) return false;
            sx = s.x;
            sy = s.y;
            return true;
        }
        return false;
    };
    return true;
}

void RenderSystem::Shutdown() {
    Engine::Get().worldToScreen = nullptr;
    if (m_window) m_window->Close();
    m_window.reset();
    if (g_system == this) g_system = nullptr;
}

void RenderSystem::PollEvents() {
    if (!m_window) return;
    m_window->PollEvents([](const InputEvent& e) { Engine::Get().PushInput(e); });
    // Read after the events, because handling them may have changed the window's size.
    Engine::Get().SetScreenSize(m_window->width(), m_window->height());
}

namespace {
struct View {
    Camera::Frustum frustum;
    int32_t cullingMask;
    bool operator==(const View& o) const {
        const Camera::Frustum &a = frustum, &b = o.frustum;
        return cullingMask == o.cullingMask && a.halfW == b.halfW && a.halfH == b.halfH && a.nearPlane == b.nearPlane &&
               a.farPlane == b.farPlane && a.orthographic == b.orthographic &&
               std::equal(std::begin(a.view.m), std::end(a.view.m), std::begin(b.view.m));
    }
    bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && (uint32_t(cullingMask) >> layer) & 1u; }
};
// Kept between frames: a pass allocates nothing once these have grown to the scene's size.
struct VisibilityPass {
    std::vector<Camera*> cameras;
    std::vector<View> views, lastViews;
    std::vector<Camera::Frustum> frusta;
    std::vector<Renderer*> gathered;
    std::vector<size_t> order;
    bool running = false;
};
// Bumped whenever the views differ from the last pass's: a renderer's memo holds for one.
uint64_t g_viewsGeneration = 1;
}  // namespace

void RenderSystem::UpdateVisibility() {
    static VisibilityPass pass;
    VisibilityPass local;
    // A handler that asks for a pass of its own gets fresh lists.
    VisibilityPass& p = pass.running ? local : pass;
    p.running = true;
    Camera::allCameras(p.cameras);
    p.views.clear();
    p.frusta.clear();
    for (Camera* c : p.cameras) {
        p.views.push_back({c->frustum(), c->cullingMask});
        p.frusta.push_back(p.views.back().frustum);
    }
    // When no camera changed, a renderer whose box and layer did not change is seen as before.
    if (!(p.views == p.lastViews)) ++g_viewsGeneration;
    // Only what a view may see, or what is awake or was seen, is visited: a renderer filed
    // away from every view stays unseen without being asked. They are visited in the order
    // they were made, as every renderer once was, so handlers run in the same order.
    RenderIndex& index = RenderIndex::Get();
    index.TakeNotices();
    g_renderers.compacted();
    p.gathered.clear();
    index.Gather(p.frusta, p.gathered);
    p.order.clear();
    for (Renderer* r : p.gathered) p.order.push_back(r->registryIndex);
    std::sort(p.order.begin(), p.order.end());
    // Handlers may create or destroy renderers: the ones gathered are visited (a destroyed
    // one reads as a hole), the ones made meanwhile wait for the next pass.
    SlotList<Renderer, &Renderer::registryIndex>::Walk walk(g_renderers);
    const std::vector<Renderer*>& all = g_renderers.items();
    for (size_t i : p.order) {
        Renderer* r = all[i];
        if (!r || r->destroyed() || r->entity().destroying()) continue;
        bool seen = false;
        Renderer::VisibilityMemo& memo = r->visibilityMemo;
        const Bounds& b = r->worldBounds();
        if (Drawable(*r)) {
            const int layer = r->entity().layer;
            if (memo.generation == g_viewsGeneration && memo.layer == layer && memo.bounds.min == b.min && memo.bounds.max == b.max) {
                seen = r->isVisible();
            } else {
                for (const View& v : p.views)
                    if (v.SeesLayer(layer) && v.frustum.Sees(b)) {
                        seen = true;
                        break;
                    }
                memo.bounds = b;
                memo.layer = layer;
                memo.generation = g_viewsGeneration;
            }
        } else {
            memo.generation = 0;
        }
        index.Settle(*r, b);
        index.Seen(*r, seen);
        r->SetVisible(seen);
    }
    p.lastViews.swap(p.views);
    p.running = false;
}

void RenderSystem::AfterLateUpdate() { UpdateVisibility(); }

void RenderSystem::BuildFrame(DrawList& out, int screenW, int screenH) {
    out.Clear();
    thread_local std::vector<Camera*> cams;
    Camera::allCameras(cams);
    struct Item {
        Renderer* r;
        Bounds b;
        int layer;
    };
    thread_local std::vector<Item> items;
    thread_local std::vector<Camera::Frustum> frusta;
    thread_local std::vector<Renderer*> gathered;
    items.clear();
    frusta.clear();
    gathered.clear();
    for (Camera* cam : cams) frusta.push_back(cam->frustum());
    RenderIndex& index = RenderIndex::Get();
    index.TakeNotices();
    g_renderers.compacted();
    index.Gather(frusta, gathered);
    for (Renderer* r : gathered) {
        if (!Drawable(*r)) continue;
        const Bounds& b = r->worldBounds();
        if (b.empty()) continue;
        items.push_back({r, b, r->entity().layer});
    }
    struct Entry {
        int sortingLayer, order;
        float distance;
        size_t index;
        Renderer* r;
    };
    thread_local std::vector<Entry> visible;
    if (cams.empty()) {
        out.BeginPass({0, 0, screenW, screenH, true, {0, 0, 0, 255}});
        return;
    }
    for (Camera* cam : cams) {
        CameraPass pass;
        cam->PixelRect(pass.x, pass.y, pass.w, pass.h);
        pass.clear = cam->clearFlags == Camera::ClearFlags::SolidColor;
        pass.clearColor = Color32::From(cam->backgroundColor);
        out.BeginPass(pass);
        RenderContext ctx(out, *cam, int(out.passes.size()) - 1);
        const Camera::Frustum frustum = cam->frustum();
        visible.clear();
        for (const Item& it : items) {
            if (!cam->SeesLayer(it.layer) || !frustum.Sees(it.b)) continue;
            float distance = frustum.view.MultiplyPoint3x4(it.b.center()).z;
            visible.push_back({it.r->sortingLayerValue(), it.r->sortingOrder, distance, it.r->registryIndex, it.r});
        }
        std::sort(visible.begin(), visible.end(), [](const Entry& a, const Entry& b) {
            if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
            if (a.order != b.order) return a.order < b.order;
            if (a.distance != b.distance) return a.distance > b.distance;  // far first
            return a.index < b.index;
        });
        for (const Entry& e : visible) {
            ctx.SetClip(ShapeClip::For(*e.r));
            e.r->Draw(ctx);
        }
        ctx.SetClip(nullptr);
    }
}

void RenderSystem::Upload(Texture& tex) {
    // Without a target yet (headless, nothing captured) the texture goes up with its first draw.
    if (!m_window->hasRenderer()) return;
    auto* renderer = static_cast<SDL_Renderer*>(m_window->sdlRenderer());
    if (!renderer) return;
    auto* native = static_cast<SDL_Texture*>(tex.native);
    if (native && tex.nativeDevice != Texture::liveDevice) native = nullptr;  // freed with an earlier device
    const uint32_t format = m_window->textureFormat();
    if (!native) {
        native = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_STREAMING, std::max(tex.width(), 1),
                                   std::max(tex.height(), 1));
        if (!native) {
            Log::Error("Texture '" + tex.name + "': cannot create device texture: " + SDL_GetError());
            return;
        }
        tex.native = native;
        tex.nativeDevice = Texture::liveDevice;
        tex.nativeVersion = 0;
    }
    if (tex.nativeVersion == tex.version()) return;
    SDL_SetTextureScaleMode(native, tex.filterMode == Texture::FilterMode::Point ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    auto src = tex.GetRawTextureData();
    if (format == SDL_PIXELFORMAT_RGBA32) {
        SDL_UpdateTexture(native, nullptr, src.data(), tex.width() * 4);
    } else {
        // ARGB8888: bytes B, G, R, A in memory; swap red and blue while copying.
        void* pixels = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(native, nullptr, &pixels, &pitch) == 0) {
            const size_t w = size_t(tex.width());
            for (int y = 0; y < tex.height(); ++y)
                SwapRedBlue(reinterpret_cast<const uint32_t*>(src.data() + size_t(y) * w * 4),
                            reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + size_t(y) * size_t(pitch)), w);
            SDL_UnlockTexture(native);
        }
    }
    tex.nativeVersion = tex.version();
    ++m_uploads;
    // Shown in a window, a picture from a file lives on the device; a headless run keeps its
    // pixels, which its screenshots are drawn from.
    if (!m_window->headless()) tex.ReleasePixels();
}

void RenderSystem::Submit(const DrawList& list) {
    auto* renderer = static_cast<SDL_Renderer*>(m_window->sdlRenderer());
    if (!renderer) return;
    m_uploads = 0;
    for (const DrawBatch& b : list.batches)
        if (b.texture) Upload(*b.texture);
    const bool software = m_window->backend() == Window::Backend::Software;
    int sw = 0, sh = 0;
    SDL_GetRendererOutputSize(renderer, &sw, &sh);
    auto fullScreen = [&](const CameraPass& p) { return p.x <= 0 && p.y <= 0 && p.x + p.w >= sw && p.y + p.h >= sh; };
    SDL_RenderSetClipRect(renderer, nullptr);
    // A first camera that clears the whole screen does the clear itself.
    if (list.passes.empty() || !list.passes[0].clear || !fullScreen(list.passes[0])) {
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
    }
    size_t batch = 0;
    for (size_t p = 0; p < list.passes.size(); ++p) {
        const CameraPass& pass = list.passes[p];
        SDL_Rect clip{pass.x, pass.y, pass.w, pass.h};
        const bool whole = fullScreen(pass);
        SDL_RenderSetClipRect(renderer, whole ? nullptr : &clip);
        if (pass.clear) {
            SDL_SetRenderDrawColor(renderer, pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
            if (whole) {
                SDL_RenderClear(renderer);
            } else {
                SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
                SDL_RenderFillRect(renderer, &clip);
            }
        }
        for (; batch < list.batches.size() && list.batches[batch].pass == int(p); ++batch) {
            const DrawBatch& b = list.batches[batch];
            if (b.indexCount == 0) continue;
            const SDL_BlendMode mode = b.blend == BlendMode::Additive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
            auto* native = b.texture && b.texture->nativeDevice == Texture::liveDevice
                               ? static_cast<SDL_Texture*>(b.texture->native) : nullptr;
            if (b.texture && !native) continue;
            if (native)
                SDL_SetTextureBlendMode(native, mode);
            else
                SDL_SetRenderDrawBlendMode(renderer, mode);
            const std::vector<ScreenVertex>* vertices = &list.vertices;
            const int* indices = list.indices.data() + b.firstIndex;
            int count = b.indexCount;
            if (software && native && HasLongEdge(list.vertices, indices, count)) {
                m_pieces.assign(list.vertices.begin(), list.vertices.end());
                m_pieceIndices.clear();
                for (int i = 0; i + 2 < count; i += 3)
                    Split(m_pieces, m_pieceIndices, indices[i], indices[i + 1], indices[i + 2], 6);
                // Each piece on vertices of its own: SDL then never takes two of them for a
                // rectangle to copy, a path that goes wrong at these sizes too.
                m_flat.clear();
                for (int k : m_pieceIndices) m_flat.push_back(m_pieces[size_t(k)]);
                m_flatIndices.resize(m_flat.size());
                for (size_t k = 0; k < m_flat.size(); ++k) m_flatIndices[k] = int(k);
                vertices = &m_flat;
                indices = m_flatIndices.data();
                count = int(m_flatIndices.size());
            }
            SDL_RenderGeometry(renderer, native, reinterpret_cast<const SDL_Vertex*>(vertices->data()), int(vertices->size()),
                               indices, count);
        }
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

void RenderSystem::DrawFrame() {
    if (!m_window) return;
    FrameStats& stats = Engine::Get().frameStats();
    stats.BeginWork();  // the draw list is the game's work; sending it to the device is not
    BuildFrame(m_list, m_window->width(), m_window->height());
    stats.EndWork();
    Submit(m_list);
    guiLayer().Invoke(*this);
}

Event<RenderSystem&>& RenderSystem::guiLayer() {
    // Built on first use, so handlers can subscribe before a render system exists.
    static Event<RenderSystem&> event;
    return event;
}

void RenderSystem::DrawScreenTexture(Texture& tex, Color tint) {
    auto* renderer = static_cast<SDL_Renderer*>(m_window->sdlRenderer());
    if (!renderer) return;
    Upload(tex);
    auto* native = tex.nativeDevice == Texture::liveDevice ? static_cast<SDL_Texture*>(tex.native) : nullptr;
    if (!native) return;
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer, &w, &h);
    const Color32 c = Color32::From(tint);
    const SDL_Color col{c.r, c.g, c.b, c.a};
    const float fw = float(w), fh = float(h);
    // The top corners take v = 1 because texture rows are stored bottom row first. The picture is
    // stretched to the output whatever its aspect ratio.
    const SDL_Vertex quad[4] = {{{0, 0}, col, {0, 1}}, {{fw, 0}, col, {1, 1}}, {{fw, fh}, col, {1, 0}}, {{0, fh}, col, {0, 0}}};
    const int indices[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer, nullptr);
    SDL_RenderGeometry(renderer, native, quad, 4, indices, 6);
}

void RenderSystem::Render(bool capture) {
    if (!m_window) return;
    Engine& engine = Engine::Get();
    if (m_window->headless() && !capture) {
        // Nothing is rasterised unseen, but measured frames still count the draw list's build.
        FrameStats& stats = engine.frameStats();
        if (!stats.enabled()) return;
        stats.BeginWork();
        BuildFrame(m_list, m_window->width(), m_window->height());
        stats.EndWork();
        return;
    }
    DrawFrame();
    if (!engine.pendingScreenshot.empty()) {
        SaveScreenshotOfDrawn(engine.pendingScreenshot);
        engine.pendingScreenshot.clear();
    }
    if (!m_window->headless()) SDL_RenderPresent(static_cast<SDL_Renderer*>(m_window->sdlRenderer()));
}

namespace {
SDL_Surface* ReadTarget(SDL_Renderer* renderer, int w, int h) {
    // The caller owns the returned surface and must free it; null means that creating or reading
    // failed.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}
}  // namespace

bool RenderSystem::SaveScreenshotOfDrawn(const std::string& path) {
    auto* renderer = static_cast<SDL_Renderer*>(m_window->sdlRenderer());
    SDL_Surface* s = renderer ? ReadTarget(renderer, m_window->width(), m_window->height()) : nullptr;
    if (!s) {
        Log::Error("Screenshot '" + path + "': cannot read the frame: " + SDL_GetError());
        return false;
    }
    std::string error;
    bool ok = WritePng(path, static_cast<const uint8_t*>(s->pixels), s->w, s->h, size_t(s->pitch), false, error);
    SDL_FreeSurface(s);
    if (!ok) Log::Error("Screenshot '" + path + "': cannot write: " + error);
    return ok;
}

bool RenderSystem::SaveScreenshot(const std::string& path) {
    if (!m_window) return false;
    // Draws a new frame without presenting it, so this works headless too and does not flip the
    // window.
    DrawFrame();
    return SaveScreenshotOfDrawn(path);
}

std::shared_ptr<Texture> RenderSystem::ReadScreen() {
    if (!m_window || !m_window->sdlRenderer()) return nullptr;
    SDL_Surface* s = ReadTarget(static_cast<SDL_Renderer*>(m_window->sdlRenderer()), m_window->width(), m_window->height());
    if (!s) return nullptr;
    auto tex = Texture::Create(s->w, s->h);
    auto dst = tex->MutableRawTextureData();
    const size_t row = size_t(s->w) * 4;
    // SDL delivers the top row first and textures keep the bottom row first, so rows are flipped:
    // at height 600, row 0 goes to row 599.
    for (int y = 0; y < s->h; ++y)
        std::memcpy(dst.data() + size_t(s->h - 1 - y) * row, static_cast<uint8_t*>(s->pixels) + size_t(y) * size_t(s->pitch), row);
    SDL_FreeSurface(s);
    tex->name = "screen";
    return tex;
}

}  // namespace sr
