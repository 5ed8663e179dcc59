#pragma once
// What is on the screen as a player sees it, and a player's finger: for demo players and
// end-to-end tools that must play through the screen, never by calling into the game.
//
//   for (const SeenPicture& p : ScreenView::Look())
//       if (p.picture == "title/play_button") ScreenView::Tap(0, p.centre());
//
// Look() reports what the last frame's visibility pass found on screen; touches go through
// the same input queue as the window's, so they arrive at the start of the next frame.
#include <string>
#include <vector>

#include "engine/app/Engine.h"
#include "engine/core/Math.h"

namespace sr {

struct SeenPicture {
    // What is drawn: "atlas/sprite" (sprites and UI sprites), the skeleton's data path
    // ("Animations/dino_3"), "text:<the text>", "particles:<sprite>", "mesh".
    std::string picture;
    std::string entity;          // the entity's EntityPath, for traces and messages only
    Vec2 origin;                 // the entity's origin on screen (pixels, top-left origin)
    float left = 0, top = 0, right = 0, bottom = 0;  // the drawn box on screen
    float alpha = 1;             // the renderer's opacity; 0 is not seen
    int sortingOrder = 0;
    bool ui = false;             // on the interface layer ("UI"): buttons and panels
    Vec2 centre() const { return {(left + right) * 0.5f, (top + bottom) * 0.5f}; }
    float width() const { return right - left; }
    float height() const { return bottom - top; }
};

class ScreenView {
public:
    // Everything seen in the last frame that a player could notice (opaque enough, on
    // screen), in drawing order.
    static std::vector<SeenPicture> Look();
    static Vec2 size();
    // A finger landing, moving and lifting at screen pixels.
    static void Down(int finger, Vec2 at);
    static void Move(int finger, Vec2 at);
    static void Up(int finger, Vec2 at);
    static void Back();
};

}  // namespace sr
