#pragma once
// Where named entities stand on the screen as a player sees them (ScreenView): the box their
// pictures fill together, for tests of layouts on a tablet's and a phone's screen.
//
//   const SeenBox play = Seen({"Play"});
//   EXPECT_TRUE(play.Inside(screen));
#include <algorithm>
#include <initializer_list>
#include <string_view>

#include "GameTest.h"
#include "engine/automation/ScreenView.h"

namespace sr::test {

struct SeenBox {
    float left = 1e9f, top = 1e9f, right = -1e9f, bottom = -1e9f;
    Vec2 origin;  // the last picture's entity point (a picture may reach past the screen)
    bool empty() const { return right < left; }
    bool seen() const { return !empty(); }
    void Add(const SeenPicture& p) {
        left = std::min(left, p.left);
        top = std::min(top, p.top);
        right = std::max(right, p.right);
        bottom = std::max(bottom, p.bottom);
        origin = p.origin;
    }
    // Apart by at least `gap` pixels on one axis.
    bool ClearOf(const SeenBox& o, float gap) const {
        return right + gap <= o.left || o.right + gap <= left || bottom + gap <= o.top || o.bottom + gap <= top;
    }
    bool Inside(const Screen& s) const { return left >= 0 && top >= 0 && right <= float(s.w) && bottom <= float(s.h); }
};

// The drawn box of the named entities' own pictures, together (their children not counted).
inline SeenBox Seen(std::initializer_list<std::string_view> names) {
    SeenBox box;
    for (const SeenPicture& p : ScreenView::Look())
        if (std::find(names.begin(), names.end(), p.entity) != names.end()) box.Add(p);
    return box;
}

}  // namespace sr::test
