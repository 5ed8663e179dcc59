#pragma once
// DebugWindow: a developer's window over the game, drawn with Dear ImGui on the render system's
// GUI layer. The engine hosts it (context, font, renderer backend, input, drawing); the game
// fills it from its OnGUI pass with panels of text:
//
//   void Console::OnGUI() {
//       if (!m_window.Begin({{0, 0}, {w, h}, contentHeight})) return;
//       y += m_window.RichText("<color=#A90404FF>boom</color> at frame 3", {0, y}, 20, 600);
//       m_window.End();
//   }
//
// A window shows only while its owner is active and enabled, and goes with it.
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Math.h"

namespace sr {

class Component;

class DebugWindow {
public:
    struct Layout {
        Vec2 position, size;         // screen pixels, origin top-left
        float contentHeight = 0;     // scrolls when taller than the window
        float backgroundAlpha = 0.55f;
    };

    // `glyphs`: characters beyond Latin that the panels show (the font is built with them).
    DebugWindow(const Component& owner, std::string title, std::string_view glyphs = {});
    ~DebugWindow();
    DebugWindow(const DebugWindow&) = delete;
    DebugWindow& operator=(const DebugWindow&) = delete;

    // One GUI pass: Begin, the panels' text, End. False (and nothing to End) without a context.
    bool Begin(const Layout& layout);
    void End();
    // The content's scroll offset in pixels; a new one set between Begin and End wins.
    Vec2 scroll() const;
    void scroll(Vec2 to);
    // Word-wrapped text at a point of the content, with "<color=#RRGGBBAA>...</color>" runs
    // over `base`; returns its height in pixels.
    float RichText(std::string_view text, Vec2 at, float size, float wrapWidth, Color base = Color::White());

    // Whether a device draws it (false headless without a renderer).
    bool drawn() const;

private:
    struct State;
    std::unique_ptr<State> m;
};

}  // namespace sr
