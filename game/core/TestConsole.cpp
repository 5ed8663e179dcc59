/*
 * Collects log messages in static lists and shows them as coloured text in a scrolling panel with
 * its own ImGui context. The log listener calls HandleLog, which filters by type, wraps the text
 * in colour tags and passes it to MyDebug::Add. OnGUI then parses the tags and builds a complete
 * ImGui frame, and Draw, called from the render system's GUI layer, puts the finished frame on
 * screen. The context must be made current before ImGui is used, as another one may be active.
 */
#include "game/core/TestConsole.h"

#include <imgui.h>
#include <imgui_impl_sdlrenderer.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/app/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/window/Window.h"

namespace sr {

SR_COMPONENT(TestConsole);
SR_COMPONENT_NAMED(TestConsole::MyDebug, "TestConsole.MyDebug");

// Upper limit for the kept entries; OnGUI reads a negative value as 0.
int32_t TestConsole::messagesNum = 100;
// names[i] and messages[i] form one entry, so additions and removals must touch both lists. Being
// static, they outlive the component.
std::vector<std::string> TestConsole::MyDebug::names;
std::vector<std::string> TestConsole::MyDebug::messages;
bool TestConsole::MyDebug::isShow = false;

namespace {

const char* kBannerName = "调试测试程序";
// Becomes empty when the console is destroyed, after which Place builds a new one.
Ref<TestConsole> g_placed;

const char* Flag(bool b) { return b ? "True" : "False"; }

// Text with "<color=#RRGGBBAA>...</color>" tags as plain text and the colour of each run.
struct RichText {
    std::string plain;
    struct Run {
        size_t begin;
        ImU32 colour;
    };
    // Ordered by begin and never empty: the first run starts at 0, and each lasts until the next
    // begins. "ab<color=#FF0000FF>cd</color>" gives "abcd" with runs at 0, 2 and 4.
    std::vector<Run> runs;
};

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
    // The first digit pair ends up in the top byte, so "A90404FF" gives red 169, green 4, blue 4,
    // alpha 255. `out` is written only on success.
    out = IM_COL32(v >> 24, (v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
    return true;
}

RichText ParseRich(std::string_view text, ImU32 base) {
    RichText r;
    // A stack, so a closing tag returns to the enclosing colour. The base colour stays at the
    // bottom: a closing tag with nothing open, like a malformed opening tag, is kept as visible
    // text.
    std::vector<ImU32> colours{base};
    r.runs.push_back({0, base});
    auto colourNow = [&] {
        // With no text since the last change, the run is recoloured instead of leaving an empty
        // one behind.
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
float DrawRichLabel(ImDrawList* list, ImFont* font, float size, ImVec2 pos, float wrapWidth, const RichText& text) {
    // The font is loaded at 20 pixels, so text of size 10 gives a scale of 0.5.
    const float scale = size / font->FontSize;
    const char* all = text.plain.data();
    const char* end = all + text.plain.size();
    float y = pos.y;
    auto colourAt = [&](size_t offset, size_t& runEnd) {
        size_t k = 0;
        while (k + 1 < text.runs.size() && text.runs[k + 1].begin <= offset) ++k;
        runEnd = k + 1 < text.runs.size() ? text.runs[k + 1].begin : text.plain.size();
        return text.runs[k].colour;
    };
    // `<=` lets an empty last line count: "a\n" takes two lines, and an empty text takes one.
    for (const char* line = all; line <= end;) {
        const char* lineEnd = std::find(line, end, '\n');
        const char* s = line;
        do {
            const char* eol = s == lineEnd ? s : font->CalcWordWrapPositionA(scale, s, lineEnd, wrapWidth);
            // If not even one character fits the width, one is taken anyway, or the loop would
            // never advance.
            if (eol == s && s < lineEnd) eol = s + 1;
            while (eol < lineEnd && (static_cast<unsigned char>(*eol) & 0xC0) == 0x80) ++eol;  // whole characters
            float x = pos.x;
            for (const char* p = s; p < eol;) {
                size_t runEnd = 0;
                // Offsets count from the start of the whole text, so a colour carries on across
                // wrapped lines. Each piece ends at the line's end or the run's end, whichever
                // comes first.
                ImU32 c = colourAt(size_t(p - all), runEnd);
                const char* q = std::min(eol, all + runEnd);
                list->AddText(font, size, ImVec2(x, y), c, p, q);
                x += font->CalcTextSizeA(size, FLT_MAX, 0, p, q).x;
                p = q;
            }
            y += size;
            // Blanks at the break are skipped so that a wrapped line doesn't start with them.
            s = eol;
            while (s < lineEnd && (*s == ' ' || *s == '\t')) ++s;
        } while (s < lineEnd);
        if (lineEnd == end) break;
        line = lineEnd + 1;
    }
    return y - pos.y;
}

}  // namespace

// --- TestConsole ---

void TestConsole::Reflect(Fields& f) {
    f("isError", isError);
    f("isLog", isLog);
    f("isWarning", isWarning);
    f("isException", isException);
    f.state("output", output);
    f.state("stack", stack);
}

// Can be called repeatedly: while a placed console lives, that one is returned.
TestConsole& TestConsole::Place() {
    if (TestConsole* c = g_placed.get()) return *c;
    Entity* e = Entity::Create("TestConsole");
    e->DontDestroyOnLoad();
    TestConsole* c = e->AddComponent<TestConsole>();
    g_placed = c;
    return *c;
}

void TestConsole::Awake() {
    // The listener captures `this`, so OnDestroy has to remove it before the component goes away.
    m_Listener = Log::OnMessage().Add([this](LogLevel level, const std::string& text, const std::string& trace) {
        HandleLog(text, trace, level == LogLevel::Error ? LogType::Error
                               : level == LogLevel::Warning ? LogType::Warning
                                                            : LogType::Log);
    });
    if (!GetComponent<MyDebug>()) entity().AddComponent<MyDebug>();
    // The banner is added directly, so it appears whatever the filters say.
    MyDebug::Add(kBannerName, std::string("已启动！") + "isLog : " + Flag(isLog) + "; isWarning : " + Flag(isWarning) +
                                  "; isError : " + Flag(isError) + "; isException : " + Flag(isException));
}

void TestConsole::OnDestroy() { Log::OnMessage().Remove(m_Listener); }

// `output` and `stack` hold the latest message even when its type is filtered out, then without
// tags. A listed message is stored with tags, its text as the entry's name and its trace as the
// message. Assert has no tag and is never listed.
void TestConsole::HandleLog(const std::string& logString, const std::string& stackTrace, LogType type) {
    output = logString;
    stack = stackTrace;
    const char* tag = nullptr;
    bool listed = false;
    switch (type) {
        case LogType::Error: tag = "<color=#A90404FF>"; listed = isError; break;
        case LogType::Warning: tag = "<color=#0002FFFF>"; listed = isWarning; break;
        case LogType::Log: tag = "<color=#00FF2CFF>"; listed = isLog; break;
        case LogType::Exception: tag = "<color=#A90404FF>"; listed = isException; break;
        case LogType::Assert: break;
    }
    if (!tag || !listed) return;
    output = tag + logString + "</color>";
    stack = tag + stackTrace + "</color>";
    MyDebug::Add(output, stack);
}

// --- TestConsole.MyDebug ---

void TestConsole::MyDebug::Reflect(Fields& f) { f.state("ScrollPos", ScrollPos); }

void TestConsole::MyDebug::Add(const std::string& name, const std::string& message) {
    names.push_back(name);
    messages.push_back(message);
}

void TestConsole::MyDebug::Awake() {
    ImGuiContext* previous = ImGui::GetCurrentContext();
    m_Context = ImGui::CreateContext();
    ImGui::SetCurrentContext(m_Context);
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // Latin and the banner's characters are enough for what the game logs.
    static ImVector<ImWchar> ranges;
    // ImGui keeps only a pointer to the ranges until the atlas is built, so they must outlive this
    // block; being static, they are also built just once.
    if (ranges.empty()) {
        ImFontGlyphRangesBuilder builder;
        builder.AddRanges(io.Fonts->GetGlyphRangesDefault());
        builder.AddText(kBannerName);
        builder.AddText("已启动！");
        builder.BuildRanges(&ranges);
    }
    const std::string path = Resources::fontPath();
    if (!io.Fonts->AddFontFromFileTTF(path.c_str(), 20.f, nullptr, ranges.Data)) {
        Log::Warning("Debug console: font '" + path + "' could not be read; Latin letters only");
        io.Fonts->AddFontDefault();
    }
    unsigned char* pixels = nullptr;
    int w = 0, h = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // built now, so headless passes need no device
    // Without a renderer m_Backend stays false: OnGUI still builds frames, but Draw shows nothing.
    if (RenderSystem* render = RenderSystem::Get())
        if (auto* renderer = static_cast<SDL_Renderer*>(render->window().sdlRenderer()))
            m_Backend = ImGui_ImplSDLRenderer_Init(renderer);
    if (previous) ImGui::SetCurrentContext(previous);
    m_Layer = RenderSystem::guiLayer().Add([this](RenderSystem& render) { Draw(render); });
}

// The layer callback goes first because it uses `this`. The backend must shut down while its
// context is current and still exists.
void TestConsole::MyDebug::OnDestroy() {
    RenderSystem::guiLayer().Remove(m_Layer);
    if (!m_Context) return;
    ImGui::SetCurrentContext(m_Context);
    if (m_Backend) ImGui_ImplSDLRenderer_Shutdown();
    ImGui::DestroyContext(m_Context);
    m_Context = nullptr;
}

void TestConsole::MyDebug::OnGUI() {
    if (!m_Context) return;
    ImGui::SetCurrentContext(m_Context);
    Engine& engine = Engine::Get();
    const float W = float(std::max(engine.screenWidth(), 1)), H = float(std::max(engine.screenHeight(), 1));
    // Below 720 pixels the rule would give 0 (no text at all): keep the smallest readable scale.
    const float k = std::max(1.f, std::floor(W / 720.f));
    // No ImGui platform backend is used, so size, time and mouse are supplied by hand before
    // NewFrame. ImGui needs a time step above zero, hence the lower bound.
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(W, H);
    io.DeltaTime = std::max(Time::unscaledDeltaTime(), 1e-4f);
    const Vec2 mouse = Input::mousePosition();
    io.MousePos = ImVec2(mouse.x, mouse.y);
    io.MouseDown[0] = Input::GetMouseButton(0);
    if (m_Backend) ImGui_ImplSDLRenderer_NewFrame();
    ImGui::NewFrame();

    // Labels are painted straight into the draw list, which tells ImGui nothing about their
    // height. The scroll area is therefore estimated: 4 entries give 4 * 250 + 300 = 1300 pixels.
    const size_t shown = std::min(size_t(std::max(messagesNum, 0)), names.size());
    ImGui::SetNextWindowPos(ImVec2(0, 0));
    ImGui::SetNextWindowSize(ImVec2(0.8f * W, 0.5f * H));
    ImGui::SetNextWindowContentSize(ImVec2(0.8f * W, float(shown) * 250.f + 300.f));
    ImGui::SetNextWindowBgAlpha(0.55f);
    ImGui::Begin("TestConsole", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                     ImGuiWindowFlags_AlwaysVerticalScrollbar);
    // A position set from outside wins; otherwise the panel keeps its own (wheel, scroll bar).
    if (ScrollPos.x != m_Scrolled.x || ScrollPos.y != m_Scrolled.y) {
        ImGui::SetScrollX(ScrollPos.x);
        ImGui::SetScrollY(ScrollPos.y);
    }

    // Drops the oldest entry after the first, at most one per call, so the first entry stays at
    // the top. Displayed numbers are positions and move down by one after a removal.
    if (names.size() > size_t(std::max(messagesNum, 0)) && names.size() > 1) {
        names.erase(names.begin() + 1);
        messages.erase(messages.begin() + 1);
    }

    ImDrawList* list = ImGui::GetWindowDrawList();
    ImFont* font = ImGui::GetFont();
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 start = ImGui::GetCursorPos();
    float y = 50;
    for (size_t i = 0; i < names.size(); ++i) {
        const std::string text = " <" + std::to_string(i + 1) + "> " + names[i] + " : " + messages[i];
        // Subtracting start.y from origin.y gives the top of the scrolled content, so labels move
        // with the scroll bar and the first sits 50 pixels down. At a width of 1440, k is 2: text
        // of 20 pixels wrapped at 1200.
        y += DrawRichLabel(list, font, k * 10.f, ImVec2(origin.x, origin.y - start.y + y), k * 600.f,
                           ParseRich(text, IM_COL32_WHITE));
    }
    // Both are set alike, so a difference at the next call means that ScrollPos was changed from
    // outside.
    ScrollPos = m_Scrolled = Vec2{ImGui::GetScrollX(), ImGui::GetScrollY()};
    ImGui::End();
    ImGui::Render();
}

void TestConsole::MyDebug::Draw(RenderSystem&) {
    if (!m_Context || !isActiveAndEnabled()) return;
    ImGui::SetCurrentContext(m_Context);
    if (!m_Backend) return;  // no device to draw on
    // There is no draw data until OnGUI has completed its first frame.
    if (ImDrawData* data = ImGui::GetDrawData(); data && data->Valid) ImGui_ImplSDLRenderer_RenderDrawData(data);
}

}  // namespace sr
