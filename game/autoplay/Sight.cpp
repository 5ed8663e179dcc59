/*
 * Turns the flat list of pictures on screen into a Sight, which says where the game is and which
 * things can be touched. Look sorts each picture by its art name, works out the bus, the button
 * dinosaurs and the waiting ones from positions, and settles the place last, when all the evidence
 * is in. The pointers in a Sight lead into its own `all` list, so they hold only while that list
 * lives unchanged. ClearSpot then finds a tapping point on one of those pictures that others do
 * not cover.
 */
#include "game/autoplay/Sight.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace sr::autoplay {

namespace {

bool Contains(const std::string& s, std::string_view p) { return s.find(p) != std::string::npos; }
// A picture of `folder` (an atlas, or "Animations") whose own name starts with `stem`.
bool Is(const std::string& pic, std::string_view folder, std::string_view stem) {
    // The size test comes first so that reading the character after the folder, and comparing from
    // the one behind it, stay within the string. An empty stem accepts any picture of the folder.
    return pic.size() > folder.size() && pic.compare(0, folder.size(), folder) == 0 && pic[folder.size()] == '/' &&
           pic.compare(folder.size() + 1, stem.size(), stem) == 0;
}

// "buses/bus3_wheel" -> 3 (for a given suffix); -1 otherwise.
int BusNumber(const std::string& picture, std::string_view suffix) {
    if (!Is(picture, "buses", "bus")) return -1;
    // "buses/bus" is 9 characters long, so the digit sits at index 9. Only one digit is read: in
    // "buses/bus12_body" the rest is "2_body", which is not the suffix, and the answer is -1.
    size_t n = std::string_view("buses").size() + 4;
    if (picture.size() <= n || !std::isdigit(static_cast<unsigned char>(picture[n]))) return -1;
    if (picture.compare(n + 1, std::string::npos, suffix) != 0) return -1;
    return picture[n] - '0';
}

bool IsDino(const SeenPicture& p) { return Is(p.picture, "Animations", "dino_"); }

}  // namespace

const char* PlaceName(Place p) {
    switch (p) {
        case Place::Title: return "title";
        case Place::BusSelection: return "bus selection";
        case Place::Builder: return "builder";
        case Place::ExpeditionSelection: return "expedition selection";
        case Place::Driving: return "driving";
        case Place::Station: return "station";
        case Place::Victory: return "victory";
        case Place::Confirm: return "confirmation";
        case Place::RatePrompt: return "rate prompt";
        case Place::Unknown: break;
    }
    return "unknown";
}

Sight Look() {
    Sight s;
    s.all = ScreenView::Look();
    std::vector<const SeenPicture*> wheels, pads, dinos;
    bool victory = false, plates = false, builder = false;
    for (const SeenPicture& p : s.all) {
        const std::string& pic = p.picture;
        // The first branch that matches takes the picture, so exact names and narrower stems stand
        // before the looser folder tests. The 18 cut from an expedition's name is the length of
        // "select_exp/button_".
        if (pic == "title/play_button") s.play = &p;
        else if (Is(pic, "selectbus", "plate")) plates = true;
        else if (int n = BusNumber(pic, "_body"); n >= 0) s.buses.push_back({n, &p});
        else if (BusNumber(pic, "_wheel") >= 0) wheels.push_back(&p);
        else if (Is(pic, "select_exp", "button_")) s.expeditions.push_back({pic.substr(18), &p, nullptr});
        else if (pic == "station/pad" && p.width() > 20) pads.push_back(&p);
        else if (pic == "station/exit_button" && p.width() > 40) s.exit = &p;
        else if (Is(pic, "victory", "")) victory = true;
        else if (pic == "ui/yes_button") s.yes = &p;
        else if (pic == "ui/no_button") s.no = &p;
        else if (Is(pic, "promo", "later_button")) s.later = &p;
        else if (Is(pic, "builder", "")) {
            builder = true;
            if (Contains(pic, "next") && !s.next) s.next = &p;
            if (Contains(pic, "arrow_right")) s.modeRight = &p;
        } else if (Is(pic, "stickers", "") && !s.sticker) {
            s.sticker = &p;
        } else if (pic == "mesh" && !p.ui) {
            s.scenery.push_back(&p);
            if (!s.canvas || p.width() * p.height() > s.canvas->width() * s.canvas->height()) s.canvas = &p;
        }
        if (IsDino(p)) dinos.push_back(&p);
    }
    // Each expedition button's dinosaur stands on it.
    for (auto& b : s.expeditions)
        for (const SeenPicture* d : dinos)
            if (std::abs(d->origin.x - b.button->origin.x) < b.button->width() * 0.5f && d->origin.y < b.button->origin.y)
                b.dino = d;
    // The bus is placed from its wheels, with y growing downwards. Wheels at x 300 and 420, y 500
    // and 40 high give radius 20, a middle of (360, 468) and a half width of 60 + 20 = 80.
    if (!wheels.empty()) {
        float l = 1e9f, r = -1e9f, y = 0;
        for (const SeenPicture* w : wheels) {
            l = std::min(l, w->origin.x);
            r = std::max(r, w->origin.x);
            y += w->origin.y;
        }
        y /= float(wheels.size());
        float radius = wheels.front()->height() * 0.5f;
        s.bus = Vec2{(l + r) * 0.5f, y - radius * 1.6f};
        s.busHalfWidth = (r - l) * 0.5f + radius;
    }
    // A dinosaur waits when it stands on a pad; the pads float above the bus, clear of its seats.
    for (const SeenPicture* d : dinos) {
        // For a pad 100 wide with top 300 and bottom 340, the dinosaur's origin must lie within 60
        // of the pad's centre in x and between 180 and 340 in y.
        bool onPad = false;
        for (const SeenPicture* pad : pads)
            if (std::abs(d->origin.x - pad->centre().x) < pad->width() * 0.6f && d->origin.y < pad->bottom &&
                d->origin.y > pad->top - pad->height() * 3)
                onPad = true;
        if (onPad) s.waiting.push_back(d);
    }

    s.dinos = dinos;

    // Order decides when several signs show at once: panels that ask something come before the
    // scene behind them, and a station before driving, since both show the bus. Wheels alone set
    // `bus`, so bus selection and builder must be tested before it.
    if (s.yes && s.no) s.place = Place::Confirm;
    else if (s.later) s.place = Place::RatePrompt;
    else if (victory) s.place = Place::Victory;
    else if (plates && !s.buses.empty()) s.place = Place::BusSelection;
    else if (builder) s.place = Place::Builder;
    else if (s.bus && (!pads.empty() || s.exit)) s.place = Place::Station;
    else if (s.bus) s.place = Place::Driving;
    else if (!s.expeditions.empty()) s.place = Place::ExpeditionSelection;
    else if (s.play) s.place = Place::Title;
    return s;
}

Vec2 ClearSpot(const SeenPicture& target, const std::vector<const SeenPicture*>& over) {
    auto covered = [&](Vec2 p) {
        // The target is skipped by address, so it may itself be in `over`. Edges count as covered.
        for (const SeenPicture* o : over)
            if (o != &target && p.x >= o->left && p.x <= o->right && p.y >= o->top && p.y <= o->bottom) return true;
        return false;
    };
    const Vec2 c = target.centre();
    if (!covered(c)) return c;
    // A 7 x 7 grid over the inner 60 %, where the button surely takes the tap.
    std::optional<Vec2> best;
    float bestDistance = 0;
    for (int i = 0; i < 7; ++i)
        for (int j = 0; j < 7; ++j) {
            // Steps run from 0.2 to 0.8 of each side: on a button 100 wide, 20, 30 and so on to 80
            // from its left.
            Vec2 p{target.left + target.width() * (0.2f + 0.1f * float(i)), target.top + target.height() * (0.2f + 0.1f * float(j))};
            float d = (p.x - c.x) * (p.x - c.x) + (p.y - c.y) * (p.y - c.y);
            // Distances stay squared, as they are only compared; on a tie the earlier point is
            // kept.
            if (!covered(p) && (!best || d < bestDistance)) {
                best = p;
                bestDistance = d;
            }
        }
    return best.value_or(c);
}

}  // namespace sr::autoplay
