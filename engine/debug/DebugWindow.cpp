/*
 * Lays out and draws scrollable panels of coloured text, each window in a Dear ImGui context of
 * its own. A pass runs Begin, then RichText and scroll, then End, which turns it into draw data;
 * the render system's GUI layer later calls State::Draw to hand that data to the SDL renderer.
 * ImGui's current context is global, so the members that call ImGui switch to their own first. The
 * `open` flag guards the order: outside a pass, End, scroll and RichText do nothing or return
 * zero.
 */
#include "engine/debug/DebugWindow.h"

#include <imgui.h>
// The backend's newer name (and, from 1.90, the renderer passed to each draw).
#if defined(SR_IMGUI_SDLRENDERER2)
#include <imgui_impl_sdlrenderer2.h>
#define ImGui_ImplSDLRenderer_Init ImGui_ImplSDLRenderer2_Init
#define ImGui_ImplSDLRenderer_Shutdown ImGui_ImplSDLRenderer2_Shutdown
#define ImGui_ImplSDLRenderer_NewFrame ImGui_ImplSDLRenderer2_NewFrame
#if IMGUI_VERSION_NUM >= 19000
#define SR_IMGUI_DRAW(data, renderer) ImGui_ImplSDLRenderer2_RenderDrawData(data, renderer)
#else
// Takes the renderer and drops it, so the call in State::Draw is the same for each backend.
#define SR_IMGUI_DRAW(data, renderer) ImGui_ImplSDLRenderer2_RenderDrawData(data)
#endif
#else
#include <imgui_impl_sdlrenderer.h>
#define SR_IMGUI_DRAW(data, renderer) ImGui_ImplSDLRenderer_RenderDrawData(data)
#endif

#include <algorithm>
#include <cfloat>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"

namespace sr {

namespace {

ImU32 ToImColour(Color c) {
    // Clamped so that no channel spills into its neighbour in the packed colour, and rounded: 0.5
    // becomes 128.
    auto byte = [](float v) { return int(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
    return IM_COL32(byte(c.r), byte(c.g), byte(c.b), byte(c.a));
}

// Text with "<color=#RRGGBBAA>...</color>" tags as plain text and the colour of each run.
struct RichRuns {
    std::string plain;
    struct Run {
        // Byte offset into `plain`. A run lasts until the next one begins; the first begins at 0
        // and the offsets strictly increase, which DrawRuns needs to move forward.
        size_t begin;
        ImU32 colour;
    };
    std::vector<Run> runs;
};

// Writes `out` only on success, so a malformed tag leaves it untouched.
bool ParseColourTag(std::string_view s, ImU32& out) {
    // "<color=#" + 8 hex digits + ">"
    if (s.size() < 17 || !s.starts_with("<color=#") || s[16] != '>') return false;
    uint32_t v = 0;
    for (size_t i = 8; i < 16; ++i) {
        char c = s[i];
        int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
        if (d < 0) return false;
        v = v << 4 | uint32_t(d);
    }
    // The digits run from red to alpha: A90404FF gives red 0xA9, green 4, blue 4, alpha 0xFF.
    out = IM_COL32(v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    return true;
}

// Keeps a stack of colours so that tags nest. The base stays at the bottom: a </color> with
// nothing to close is shown as text, as is a malformed tag. "<color=#FF0000FF>a</color>b" gives
// "ab" with red from 0 and the base from 1.
RichRuns ParseRich(std::string_view text, ImU32 base) {
    RichRuns r;
    std::vector<ImU32> colours{base};
    r.runs.push_back({0, base});
    auto colourNow = [&] {
        // No text since the last run began: recolour that run, as an empty one would break the
        // strict order of offsets.
        if (r.runs.back().begin == r.plain.size())
            r.runs.back().colour = colours.back();
        else
            r.runs.push_back({r.plain.size(), colours.back()});
    };
    for (size_t i = 0; i < text.size();) {
        ImU32 c;
        if (text[i] == '<' && ParseColourTag(text.substr(i), c)) {
            colours.push_back(c);
            colourNow();
            i += 17;
        } else if (text[i] == '<' && text.substr(i).starts_with("</color>") && colours.size() > 1) {
            colours.pop_back();
            colourNow();
            i += 8;
        } else {
            r.plain += text[i++];
        }
    }
    return r;
}

// Draws word-wrapped rich text at `pos`; returns its height.
float DrawRuns(ImDrawList* list, ImFont* font, float size, ImVec2 pos, float wrapWidth, const RichRuns& text) {
    // The wrap call wants a factor on the font's own size, while measuring and drawing take the
    // size itself.
    const float scale = size / font->FontSize;
    const char* all = text.plain.data();
    const char* end = all + text.plain.size();
    float y = pos.y;
    // Finds the last run that begins at or before the offset. `runEnd` lies beyond any offset
    // inside the text, so the drawing loop below always advances.
    auto colourAt = [&](size_t offset, size_t& runEnd) {
        size_t k = 0;
        while (k + 1 < text.runs.size() && text.runs[k + 1].begin <= offset) ++k;
        runEnd = k + 1 < text.runs.size() ? text.runs[k + 1].begin : text.plain.size();
        return text.runs[k].colour;
    };
    // `<=` gives empty text one row and a final newline a row of its own: "a\n" is two rows high.
    for (const char* line = all; line <= end;) {
        const char* lineEnd = std::find(line, end, '\n');
        const char* s = line;
        do {
            const char* eol = s == lineEnd ? s : font->CalcWordWrapPositionA(scale, s, lineEnd, wrapWidth);
            // When not even one character fits the width, take one anyway, or the loop would never
            // end.
            if (eol == s && s < lineEnd) eol = s + 1;
            while (eol < lineEnd && (static_cast<unsigned char>(*eol) & 0xC0) == 0x80) ++eol;  // whole characters
            float x = pos.x;
            for (const char* p = s; p < eol;) {
                size_t runEnd = 0;
                ImU32 c = colourAt(size_t(p - all), runEnd);
                // Stops at the end of the row or the change of colour, whichever comes first.
                const char* q = std::min(eol, all + runEnd);
                list->AddText(font, size, ImVec2(x, y), c, p, q);
                x += font->CalcTextSizeA(size, FLT_MAX, 0, p, q).x;
                p = q;
            }
            y += size;
            // Blanks at a wrap do not indent the next row. Those at the start of a source line
            // stay, since this runs only after a row.
            s = eol;
            while (s < lineEnd && (*s == ' ' || *s == '\t')) ++s;
        } while (s < lineEnd);
        if (lineEnd == end) break;
        line = lineEnd + 1;
    }
    return y - pos.y;
}

}  // namespace

struct DebugWindow::State {
    // An id, not a pointer: it is resolved at each draw, and a window whose owner no longer
    // resolves is not shown.
    ObjectId owner;
    SDL_Renderer* renderer = nullptr;  // what the backend draws with
    std::string title;
    ImGuiContext* context = nullptr;
    ImVector<ImWchar> ranges;  // must outlive the font atlas
    bool backend = false;      // the SDL_Renderer backend is set up
    bool open = false;         // between Begin and End
    ImVec2 origin;             // screen point of the content's top-left
    // Its callback holds this State's address, so it must be cut before the State is freed.
    Connection layer;

    bool shown() const {
        auto* c = static_cast<const Component*>(Object::Resolve(owner));
        return c && c->isActiveAndEnabled();
    }
    // Draw data stays valid from Render until the next NewFrame, so a frame in which the owner
    // makes no new pass shows the last finished one again.
    void Draw() {
        if (!context || !backend || !shown()) return;
        ImGui::SetCurrentContext(context);
        if (ImDrawData* data = ImGui::GetDrawData(); data && data->Valid) SR_IMGUI_DRAW(data, renderer);
    }
};

DebugWindow::DebugWindow(const Component& owner, std::string title, std::string_view glyphs) : m(std::make_unique<State>()) {
    m->owner = owner.Id();
    m->title = std::move(title);
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m->context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m->context);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files to disk.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    ImFontGlyphRangesBuilder builder;
    builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
    // AddText reads up to a terminating zero, which a string_view need not have; hence the copy.
    if (!glyphs.empty()) builder.AddText(std::string(glyphs).c_str());
    builder.BuildRanges(&m->ranges);
    const std::string path = Resources::fontPath();
    if (!io.Fonts->AddFontFromFileTTF(path.c_str(), 20.f, nullptr, m->ranges.Data)) {
        Log::Warning("Debug window: font '" + path + "' could not be read; Latin letters only");
        io.Fonts->AddFontDefault();
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // built now, so headless passes need no device
    // Without a render system or an SDL renderer `backend` stays false: passes still run and
    // measure text, but Draw returns at once.
    if (RenderSystem* render = RenderSystem::Get())
        if (auto* renderer = static_cast<SDL_Renderer*>(render->window().sdlRenderer()))
            m->backend = ImGui_ImplSDLRenderer_Init(renderer), m->renderer = renderer;
    // Creating a window must not change the context another user of ImGui was working in.
    if (previous) ImGui::SetCurrentContext(previous);
    State* state = m.get();
    m->layer = RenderSystem::guiLayer().Connect([state](RenderSystem&) { state->Draw(); });
}

// The order matters: the layer is cut first so that no draw can reach a dying context, and the
// backend shuts down while its context is still current and alive.
DebugWindow::~DebugWindow() {
    m->layer.Disconnect();
    if (!m->context) return;
    ImGui::SetCurrentContext(m->context);
    if (m->backend) ImGui_ImplSDLRenderer_Shutdown();
    ImGui::DestroyContext(m->context);
    ImGui::SetCurrentContext(nullptr);
}

bool DebugWindow::drawn() const { return m->backend; }

bool DebugWindow::Begin(const Layout& layout) {
    if (!m->context || m->open) return false;
    ImGui::SetCurrentContext(m->context);
    ImGuiIO& io = ImGui::GetIO();
    const Engine& engine = Engine::Get();
    // At least one pixel each way, even when the engine reports a screen of size 0.
    io.DisplaySize = ImVec2(float(std::max(engine.screenWidth(), 1)), float(std::max(engine.screenHeight(), 1)));
    // ImGui requires a time step above zero after its first frame, so a zero delta becomes 0.0001
    // s.
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
    const Vec2 mouse = Input::mousePosition();
    io.MousePos = ImVec2(mouse.x, mouse.y);
    io.MouseDown[0] = Input::GetMouseButton(0);
    if (m->backend) ImGui_ImplSDLRenderer_NewFrame();
    ImGui::NewFrame();
    ImGui::SetNextWindowPos(ImVec2(layout.position.x, layout.position.y));
    ImGui::SetNextWindowSize(ImVec2(layout.size.x, layout.size.y));
    // RichText draws straight into the draw list, which does not grow ImGui's content area; the
    // scroll range has to come from the caller's height.
    ImGui::SetNextWindowContentSize(ImVec2(layout.size.x, layout.contentHeight));
    ImGui::SetNextWindowBgAlpha(layout.backgroundAlpha);
    ImGui::Begin(m->title.c_str(), nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_AlwaysVerticalScrollbar);
    const ImVec2 screen = ImGui::GetCursorScreenPos(), local = ImGui::GetCursorPos();
    // The screen cursor includes the scroll and the top padding; subtracting the local one removes
    // the padding. A window at y 100 with padding 8, scrolled by 30, has its cursor at 78 and its
    // origin at 70. The left padding stays in x.
    m->origin = ImVec2(screen.x, screen.y - local.y);
    m->open = true;
    return true;
}

void DebugWindow::End() {
    if (!m->open) return;
    ImGui::SetCurrentContext(m->context);
    ImGui::End();
    // Only builds the draw data; nothing reaches the device until the GUI layer calls Draw.
    ImGui::Render();
    m->open = false;
}

Vec2 DebugWindow::scroll() const {
    if (!m->open) return {};
    ImGui::SetCurrentContext(m->context);
    return {ImGui::GetScrollX(), ImGui::GetScrollY()};
}

// ImGui applies the new offset when the window next begins, so text drawn later in this pass still
// uses the old origin.
void DebugWindow::scroll(Vec2 to) {
    if (!m->open) return;
    ImGui::SetCurrentContext(m->context);
    ImGui::SetScrollX(to.x);
    ImGui::SetScrollY(to.y);
}

// Does not move any cursor: the caller adds the returned height to place the next text. Text is
// positioned from the scrolled origin, so `at` stays the same however far the window is scrolled.
float DebugWindow::RichText(std::string_view text, Vec2 at, float size, float wrapWidth, Color base) {
    if (!m->open) return 0;
    ImGui::SetCurrentContext(m->context);
    return DrawRuns(ImGui::GetWindowDrawList(), ImGui::GetFont(), size, ImVec2(m->origin.x + at.x, m->origin.y + at.y),
                    wrapWidth, ParseRich(text, ToImColour(base)));
}

}  // namespace sr
