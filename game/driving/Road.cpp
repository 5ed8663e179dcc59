#include "game/driving/Road.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Log.h"
#include "engine/physics/ChainCollider2D.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/core/Entity.h"

namespace sr {

SR_COMPONENT(Road);

void Road::Reflect(Fields& f) {
    f("_Points", _Points);
    f("_Step", _Step);
    f("_Bottom", _Bottom);
    f("_Outline", _Outline);
    f("_GrassDepth", _GrassDepth);
    f("_ChunkLength", _ChunkLength);
    f("_EdgeColor", _EdgeColor);
    f("_GrassColor", _GrassColor);
    f("_GrassShade", _GrassShade);
    f("_SoilColor", _SoilColor);
    f("_SoilDeep", _SoilDeep);
    f("_SortingOrder", _SortingOrder);
    f("_Decor", _Decor);
    f("_DecorEvery", _DecorEvery);
    f("_DecorOrder", _DecorOrder);
    f("_SoilDecor", _SoilDecor);
    f("_SoilDecorEvery", _SoilDecorEvery);
    f("_Gaps", _Gaps);
}

namespace {
// Slopes at the points for a curve that never rises above or dips below its neighbours
// (Fritsch-Carlson): a flat stretch stays exactly flat, a hill's top is its point, and the
// slope runs on without a kink where the points' spacing changes.
std::vector<float> Tangents(const std::vector<Vec2>& p) {
    const size_t n = p.size();
    std::vector<float> h(n - 1), d(n - 1), m(n, 0.f);
    for (size_t i = 0; i + 1 < n; ++i) {
        h[i] = p[i + 1].x - p[i].x;
        d[i] = (p[i + 1].y - p[i].y) / h[i];
    }
    for (size_t i = 1; i + 1 < n; ++i) {
        if (d[i - 1] * d[i] <= 0) continue;  // a top, a bottom or a flat side
        const float w1 = 2 * h[i] + h[i - 1], w2 = h[i] + 2 * h[i - 1];
        m[i] = (w1 + w2) / (w1 / d[i - 1] + w2 / d[i]);
    }
    auto end = [](float h0, float h1, float d0, float d1) {
        float t = ((2 * h0 + h1) * d0 - h0 * d1) / (h0 + h1);
        if (t * d0 <= 0) return 0.f;
        if (d0 * d1 <= 0 && std::abs(t) > 3 * std::abs(d0)) return 3 * d0;
        return t;
    };
    if (n == 2) {
        m[0] = m[1] = d[0];
    } else {
        m[0] = end(h[0], h[1], d[0], d[1]);
        m[n - 1] = end(h[n - 2], h[n - 3], d[n - 2], d[n - 3]);
    }
    return m;
}
}  // namespace

std::vector<Vec2> Road::Smooth(const std::vector<Vec2>& p, float step) {
    std::vector<Vec2> out;
    if (p.size() < 2) return p;
    step = std::max(step, 0.05f);
    const std::vector<float> m = Tangents(p);
    for (size_t i = 0; i + 1 < p.size(); ++i) {
        const Vec2 a = p[i], b = p[i + 1];
        const float h = b.x - a.x;
        const float len = std::hypot(h, b.y - a.y);
        const int n = std::max(1, int(std::ceil(len / step)));
        for (int k = 0; k < n; ++k) {
            const float t = float(k) / float(n), t2 = t * t, t3 = t2 * t;
            // Cubic Hermite in x: heights and slopes match at every point.
            const float y = (2 * t3 - 3 * t2 + 1) * a.y + (t3 - 2 * t2 + t) * h * m[i] + (-2 * t3 + 3 * t2) * b.y +
                            (t3 - t2) * h * m[i + 1];
            out.push_back({a.x + h * t, y});
        }
    }
    out.push_back(p.back());
    return out;
}

float Road::HeightAt(float x) const {
    if (m_surface.empty()) return 0;
    if (x <= m_surface.front().x) return m_surface.front().y;
    if (x >= m_surface.back().x) return m_surface.back().y;
    auto it = std::lower_bound(m_surface.begin(), m_surface.end(), x, [](const Vec2& a, float v) { return a.x < v; });
    const Vec2& b = *it;
    const Vec2& a = *(it - 1);
    float t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 0;
    return a.y + (b.y - a.y) * t;
}

std::optional<float> Road::SurfaceTop(float worldX) {
    std::vector<Vec2> shape;
    const std::vector<Vec2>* surface = &m_surface;
    if (m_surface.empty()) {  // not built yet: the same curve from the points that Awake keeps
        size_t n = 1;
        while (n < _Points.size() && _Points[n].x > _Points[n - 1].x) ++n;
        if (n < 2) return std::nullopt;
        shape = Smooth({_Points.begin(), _Points.begin() + std::ptrdiff_t(n)}, _Step);
        surface = &shape;
    }
    const float x = transform().InverseTransformPoint({worldX, 0, 0}).x;
    if (surface->size() < 2 || x < surface->front().x || x > surface->back().x || InGap(x)) return std::nullopt;
    auto it = std::lower_bound(surface->begin(), surface->end(), x, [](const Vec2& a, float v) { return a.x < v; });
    const Vec2& b = it == surface->begin() ? *(it + 1) : *it;
    const Vec2& a = *(&b - 1);
    const float t = b.x > a.x ? (x - a.x) / (b.x - a.x) : 0;
    return transform().TransformPoint({x, a.y + (b.y - a.y) * t, 0}).y;
}

void Road::Awake() {
    for (size_t i = 1; i < _Points.size(); ++i)
        if (_Points[i].x <= _Points[i - 1].x) {
            Log::Error("Road \"" + entity().name + "\": point " + std::to_string(i) +
                       " is not to the right of the one before it; the road ends there");
            _Points.resize(i);
            break;
        }
    if (_Points.size() < 2) {
        Log::Error("Road \"" + entity().name + "\" needs at least two points");
        return;
    }
    m_surface = Smooth(_Points, _Step);
    CheckGaps();
    CutRuns();
    BuildCollider();
    BuildGround();
    BuildDecor();
}

bool Road::InGap(float x) const {
    for (const Vec2& g : _Gaps)
        if (x > g.x && x < g.y) return true;
    return false;
}

void Road::CheckGaps() {
    const float first = m_surface.front().x, last = m_surface.back().x;
    std::vector<Vec2> kept;
    for (size_t i = 0; i < _Gaps.size(); ++i) {
        const Vec2 g = _Gaps[i];
        const char* wrong = nullptr;
        if (!(g.x < g.y)) wrong = "does not run left to right";
        else if (g.x <= first || g.y >= last) wrong = "does not lie inside the road";
        else if (!kept.empty() && g.x <= kept.back().y) wrong = "is not to the right of the one before it";
        if (wrong) {
            Log::Error("Road \"" + entity().name + "\": gap " + std::to_string(i) + " (" + std::to_string(g.x) +
                       " to " + std::to_string(g.y) + ") " + wrong + "; the road is left whole there");
            continue;
        }
        kept.push_back(g);
    }
    _Gaps = std::move(kept);
}

void Road::CutRuns() {
    m_runs.clear();
    // Each run starts at the road's start or a gap's far side and ends at the next gap or the
    // road's end, with points of its own exactly at those edges.
    float from = m_surface.front().x;
    size_t next = 0;  // gaps run left to right: one pass over the surface serves them all
    auto run = [&](float a, float b) {
        std::vector<Vec2> r{{a, HeightAt(a)}};
        for (; next < m_surface.size() && m_surface[next].x < b - 1e-4f; ++next)
            if (m_surface[next].x > a + 1e-4f) r.push_back(m_surface[next]);
        r.push_back({b, HeightAt(b)});
        m_runs.push_back(std::move(r));
    };
    if (_Gaps.empty()) {
        m_runs.push_back(m_surface);
        return;
    }
    for (const Vec2& g : _Gaps) {
        run(from, g.x);
        from = g.y;
    }
    run(from, m_surface.back().x);
}

void Road::BuildCollider() {
    std::vector<ChainCollider2D*> chains = entity().GetComponents<ChainCollider2D>();
    const float first = m_surface.front().x, last = m_surface.back().x;
    for (size_t i = 0; i < m_runs.size(); ++i) {
        const std::vector<Vec2>& r = m_runs[i];
        ChainCollider2D* chain = i < chains.size() ? chains[i] : entity().AddComponent<ChainCollider2D>();
        // One-sided: solid to the right of the direction the points run, so right to left; a
        // cliff into a gap runs up on the gap's left and down on its right, solid from the gap.
        std::vector<Vec2> pts;
        if (r.back().x < last) pts.push_back({r.back().x, _Bottom});
        pts.insert(pts.end(), r.rbegin(), r.rend());
        if (r.front().x > first) pts.push_back({r.front().x, _Bottom});
        chain->SetPoints(std::move(pts));
    }
}


void Road::BuildGround() {
    int chunk = 0;
    for (const std::vector<Vec2>& run : m_runs) BuildGround(run, chunk);
}

void Road::BuildGround(const std::vector<Vec2>& s, int& chunk) {
    // The surface's normals, for bands of even thickness on slopes.
    std::vector<Vec2> normal(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        Vec2 a = s[i > 0 ? i - 1 : i], b = s[i + 1 < s.size() ? i + 1 : i];
        float dx = b.x - a.x, dy = b.y - a.y, l = std::hypot(dx, dy);
        normal[i] = l > 0 ? Vec2{-dy / l, dx / l} : Vec2{0, 1};
    }
    // A cliff into a gap stands straight, so the bands do not lean out over the gap.
    if (s.front().x > m_surface.front().x) normal.front() = {0, 1};
    if (s.back().x < m_surface.back().x) normal.back() = {0, 1};
    const Color32 edge = Color32::From(_EdgeColor), grass = Color32::From(_GrassColor), shade = Color32::From(_GrassShade);
    const Color32 soil = Color32::From(_SoilColor), deep = Color32::From(_SoilDeep);
    size_t begin = 0;
    while (begin + 1 < s.size()) {
        size_t end = begin + 1;
        while (end + 1 < s.size() && s[end].x - s[begin].x < _ChunkLength) ++end;
        auto mesh = std::make_shared<Mesh>();
        mesh->name = entity().name + " ground " + std::to_string(chunk);
        // Per column: edge top, edge bottom / grass top, grass bottom, soil bottom.
        for (size_t i = begin; i <= end; ++i) {
            Vec2 p = s[i], n = normal[i];
            auto at = [&](float d) { return Vec3{p.x - n.x * d, p.y - n.y * d, 0}; };
            mesh->vertices.push_back(at(-_Outline * 0.5f));
            mesh->vertices.push_back(at(_Outline * 0.5f));
            mesh->vertices.push_back(at(_Outline * 0.5f));
            mesh->vertices.push_back(at(_GrassDepth));
            mesh->vertices.push_back(at(_GrassDepth));
            mesh->vertices.push_back({p.x, _Bottom, 0});
            Color32 cols[] = {edge, edge, grass, shade, soil, deep};
            for (Color32 c : cols) mesh->colors.push_back(c);
        }
        mesh->uv.assign(mesh->vertices.size(), Vec2{0.5f, 0.5f});
        const int per = 6;
        for (size_t i = 0; i + 1 <= end - begin; ++i) {
            int a = int(i) * per, b = a + per;
            for (int band : {0, 2, 4}) {
                mesh->triangles.insert(mesh->triangles.end(), {a + band, b + band, a + band + 1});
                mesh->triangles.insert(mesh->triangles.end(), {a + band + 1, b + band, b + band + 1});
            }
        }
        mesh->MarkChanged();
        Entity* piece = Entity::Create(mesh->name, &entity());
        piece->layer = entity().layer;
        piece->AddComponent<MeshFilter>()->mesh = mesh;
        piece->AddComponent<MeshRenderer>()->sortingOrder = _SortingOrder;
        begin = end;
        ++chunk;
    }
}

void Road::BuildDecor() {
    Scatter(_Decor, _DecorEvery, 2166136261u, false);
    Scatter(_SoilDecor, _SoilDecorEvery, 40503u, true);
}

void Road::Scatter(const std::vector<std::string>& sprites, float every, uint32_t seed, bool inSoil) {
    if (sprites.empty() || every <= 0) return;
    // A fixed pattern, so the level looks the same every time.
    uint32_t h = seed;
    auto next = [&h] {
        h ^= h << 13;
        h ^= h >> 17;
        h ^= h << 5;
        return float(h % 10000) / 10000.f;
    };
    float x = m_surface.front().x + every * next();
    int n = 0;
    const char* kind = inSoil ? " stone " : " decor ";
    while (x < m_surface.back().x) {
        // Nothing grows over a gap, nor so near its edge that it hangs over the cliff.
        if (InGap(x - 0.6f) || InGap(x) || InGap(x + 0.6f)) {
            x += every * 0.5f;
            continue;
        }
        const std::string& sprite = sprites[size_t(next() * float(sprites.size())) % sprites.size()];
        Entity* e = Entity::Create(entity().name + kind + std::to_string(n++), &entity());
        e->layer = entity().layer;
        float scale = 0.8f + 0.4f * next();
        float y = HeightAt(x) - _GrassDepth * 0.4f;
        if (inSoil) y = HeightAt(x) - _GrassDepth - 0.35f - 2.2f * next();
        e->transform().localPosition({x, y, 0});
        e->transform().localScale({next() < 0.5f ? -scale : scale, scale, 1});
        auto* sr = e->AddComponent<SpriteRenderer>();
        sr->sortingOrder = inSoil ? _SortingOrder + 1 : _DecorOrder;
        sr->SetSprite(sprite);
        x += every * (0.5f + next());
    }
}

}  // namespace sr
