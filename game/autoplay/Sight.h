#pragma once
// What the demo player makes of the screen: the pictures a child recognises (the play button,
// the buses, the expedition buttons, dinosaurs, the bus on the road, a station's pads and exit
// button, the victory show) found among what ScreenView reports. Nothing here touches the game.
//
// The pictures it knows are the game's art names; a new scene is recognised by adding its
// pictures here (see content/STYLE.md, "The demo player").
#include <optional>
#include <string>
#include <vector>

#include "engine/automation/ScreenView.h"

namespace sr::autoplay {

enum class Place { Unknown, Title, BusSelection, Builder, ExpeditionSelection, Driving, Station, Victory, Confirm, RatePrompt };
const char* PlaceName(Place p);

struct Sight {
    std::vector<SeenPicture> all;
    Place place = Place::Unknown;

    const SeenPicture* play = nullptr;                // the title's play button
    std::vector<std::pair<int, const SeenPicture*>> buses;  // bus selection: (bus number, its body)
    struct ExpButton {
        std::string name;                             // "meadow" from "select_exp/button_meadow"
        const SeenPicture* button = nullptr;
        const SeenPicture* dino = nullptr;            // the dinosaur standing on it, once shown
    };
    std::vector<ExpButton> expeditions;
    // Driving: the bus, seen as the middle of its wheels and the box around them.
    std::optional<Vec2> bus;
    float busHalfWidth = 0;
    // Station: dinosaurs waiting on pads (not in the bus), the exit button when it shows.
    std::vector<const SeenPicture*> waiting;
    const SeenPicture* exit = nullptr;
    // Confirmation panel: its two answers.
    const SeenPicture* yes = nullptr;
    const SeenPicture* no = nullptr;
    // The grown-ups' rate prompt: its "later" button.
    const SeenPicture* later = nullptr;
    // Builder: the canvas (the bus's paintable body, a mesh), a sticker to drag and the next button.
    const SeenPicture* canvas = nullptr;
    const SeenPicture* sticker = nullptr;
    const SeenPicture* next = nullptr;
    const SeenPicture* modeRight = nullptr;  // the arrow to the other mode (stickers)
    // Scenery that stays put in the world (the road's pieces), to see the view scroll.
    std::vector<const SeenPicture*> scenery;
    // Every dinosaur seen: they take taps where they stand over a button.
    std::vector<const SeenPicture*> dinos;
};

// Looks at the screen now.
Sight Look();

// Where to tap `target` so that none of `over` takes the tap: the point of its inner part
// nearest its centre clear of them all, or its centre when nothing is clear.
Vec2 ClearSpot(const SeenPicture& target, const std::vector<const SeenPicture*>& over);

}  // namespace sr::autoplay
